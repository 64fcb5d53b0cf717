/*
 * Builds the Directions screen: maximised, with a white background and a 12-point bold sans-serif
 * font. Label10 carries the heading in a larger font. Label1 starts with a placeholder caption,
 * and Form_Load replaces it with the six rule paragraphs. The Exit menu action, offered through
 * menuActions, unloads the screen through EventGuard.
 */
#include "info/frmHelp1.h"

#include "info/RulesText.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>

namespace {

constexpr quint32 kWhite = 0x00FFFFFF;
const QString kCrLf = QStringLiteral("\r\n");

Label* makeLabel(QWidget* parent, const QRect& place, const QString& caption) {
    auto* label = new Label(parent, place, caption);
    WindowStyle::setBackground(label, WindowStyle::bgr(kWhite));
    return label;
}

} // namespace

frmHelp1::frmHelp1()
    : FormWindow(Placement::Maximised) {
    setWindowTitle(QStringLiteral("Directions"));
    setFont(WindowStyle::font(WindowStyle::kSansSerif, 12, true));
    WindowStyle::setBackground(this, WindowStyle::bgr(kWhite));

    Label10 = makeLabel(this, Twips::rect(5400, 600, 2895, 615), QStringLiteral("Game Rules"));
    // At 13.5 points, the heading stands above the 12-point body that the window's font gives.
    Label10->setFont(WindowStyle::font(WindowStyle::kSansSerif, 13.5, true));
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // "Label1" is only shown until Form_Load writes the rules.
    Label1 = makeLabel(this, Twips::rect(3240, 2160, 9735, 5895), QStringLiteral("Label1"));

    mnuExit = new QAction(QStringLiteral("Exit"), this);
    connect(mnuExit, &QAction::triggered, this,
            [this] { EventGuard::run([this] { mnuExit_Click(); }); });
}

void frmHelp1::Form_Load() {
    // Each step appends to the label's current text. Paragraphs 1 to 5 are each followed by two CR
    // LF, giving one blank line between them; paragraph 6 ends the text with no line break.
    Label1->setText(RulesText::paragraph(1) + kCrLf + kCrLf);
    Label1->setText(Label1->text() + RulesText::paragraph(2) + kCrLf + kCrLf);
    Label1->setText(Label1->text() + RulesText::paragraph(3) + kCrLf + kCrLf);
    Label1->setText(Label1->text() + RulesText::paragraph(4) + kCrLf + kCrLf);
    Label1->setText(Label1->text() + RulesText::paragraph(5) + kCrLf + kCrLf);
    Label1->setText(Label1->text() + RulesText::paragraph(6));
}

void frmHelp1::mnuExit_Click() {
    // Exit closes only this screen.
    Forms::unload<frmHelp1>();
}
