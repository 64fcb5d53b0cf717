/*
 * Looks each request up by file name and shown size in a linear scan; a miss loads the picture and
 * records it before returning.
 */
#include "board/PictureScope.h"

#include "app/ProgramFilePath.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"

QImage PictureScope::load(QLatin1StringView fileName, const QSize& shown) {
    for (const Loaded& loaded : m_loaded) {
        if (loaded.fileName == fileName && loaded.shown == shown)
            return loaded.picture;
    }
    const QString name(fileName);
    QImage picture = Platform::pictures().load(ProgramFilePath(name), shown);
    m_loaded.push_back({name, shown, picture});
    return picture;
}
