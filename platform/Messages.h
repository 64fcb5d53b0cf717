#pragma once

#include <QString>

class Messages {
public:
    virtual ~Messages() = default;
    // A modal message box with an OK button alone, no icon and the installed caption source's
    // text as its caption.
    virtual void show(const QString& text) = 0;
};

// Gives the caption of a message box that names none. It is asked each time a box shows, so a
// title that changes while the program runs is always the current one.
class CaptionSource {
public:
    virtual ~CaptionSource() = default;
    virtual QString text() const = 0;
};
