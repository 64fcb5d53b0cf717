#pragma once

#include "platform/Messages.h"

// Message boxes that name no caption show AppInfo's title as it is when they show:
// "Gleanery" during start-up, "Gleanery Hunt" once the main frame has loaded.
class AppTitleCaption : public CaptionSource {
public:
    QString text() const override;
};
