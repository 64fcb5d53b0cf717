/*
 * Polls every 5 ms for a visible modal message box and records its caption, text, icon and button
 * labels. It then closes the box by clicking OK or, when there is no OK button, by rejecting it.
 */
#include "MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxWatcher::MessageBoxWatcher() {
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::look);
    m_timer.start();
}

void MessageBoxWatcher::look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    Box seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    // A custom pixmap also counts as an icon.
    seen.hasIcon = box->icon() != QMessageBox::NoIcon || !box->iconPixmap().isNull();
    for (const QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    boxes << seen;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
