#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Watches, from the event loop, for the application's modal message box, notes what it shows
// and presses its OK button, as a user would. It works inside the box's own modal loop.
class MessageBoxWatcher : public QObject {
public:
    struct Box {
        QString caption;
        QString text;
        bool hasIcon = false;
        QStringList buttons;
    };

    MessageBoxWatcher();

    QList<Box> boxes;

private:
    void look();

    QTimer m_timer;
};
