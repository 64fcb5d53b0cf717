#include "board/PictureScope.h"

#include "platform/Pictures.h"
#include "platform/Platform.h"

QImage PictureScope::load(const QString& path, const QSize& shown) {
    for (const Loaded& loaded : m_loaded) {
        if (loaded.path == path && loaded.shown == shown)
            return loaded.picture;
    }
    QImage picture = Platform::pictures().load(path, shown);
    m_loaded.push_back({path, shown, picture});
    return picture;
}
