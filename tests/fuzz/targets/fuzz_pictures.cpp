// The picture reader, as the board loads a lane picture: at a cell's inner size, at one pixel
// and at a size larger than most pictures. Each load gives a picture no larger than the size
// asked for, with every pixel readable, or an error that names the file.
#include "MemoryFile.h"

#include "platform/FilePictures.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdlib>

namespace {

const std::array<QSize, 3> kShown{QSize(21, 21), QSize(1, 1), QSize(4096, 4096)};

// Reads every pixel of a small picture, through its colour table where it has one.
quint32 readAll(const QImage& picture) {
    quint32 sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            sum += picture.pixel(x, y);
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The toolkit finds its JPEG and GIF readers as plug-ins, through the application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    static volatile quint32 sink = 0;
    if (!file.isValid() || !file.fill(data, size))
        return 0;
    for (const QSize& shown : kShown) {
        try {
            const QImage picture = FilePictures().load(file.path(), shown);
            if (picture.width() > shown.width() || picture.height() > shown.height())
                std::abort();
            if (shown.width() <= 21)
                sink = sink + readAll(picture);
        } catch (const RuntimeError& error) {
            if (error.path() != file.path())
                std::abort();
        }
    }
    return 0;
}
