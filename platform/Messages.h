#pragma once

#include <QString>

class Messages {
public:
    virtual ~Messages() = default;
    // A modal message box with an OK button alone, no icon and AppInfo's title as caption.
    virtual void show(const QString& text) = 0;
};
