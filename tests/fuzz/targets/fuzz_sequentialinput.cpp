// Formatted and line input of file number 1, as the agreement window reads agree.dat and
// license.txt: items until the end of the file, lines until the end, then both in turn.
#include "MemoryFile.h"

#include "platform/RuntimeError.h"
#include "platform/SequentialFiles.h"

#include <cstdlib>

namespace {

constexpr int kFile = 1;

// Each call reads at least one byte or fails, so every loop ends; the count is a guard.
template <typename Read> void readToTheEnd(const QString& path, qint64 size, Read&& read) {
    SequentialFiles::close(kFile);
    SequentialFiles::openForInput(kFile, path);
    qint64 calls = 0;
    try {
        while (!SequentialFiles::atEnd(kFile)) {
            read(calls);
            if (++calls > size + 1)
                std::abort();
        }
    } catch (const RuntimeError&) {
    }
    SequentialFiles::close(kFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    if (!file.isValid() || !file.fill(data, size))
        return 0;
    const qint64 length = qint64(size);
    readToTheEnd(file.path(), length, [](qint64) { SequentialFiles::inputItem(kFile); });
    readToTheEnd(file.path(), length, [](qint64) {
        if (SequentialFiles::lineInput(kFile).size() > SequentialFiles::kMaxTextBytes)
            std::abort();
    });
    readToTheEnd(file.path(), length, [](qint64 call) {
        if (call % 2 == 0)
            SequentialFiles::inputItem(kFile);
        else
            SequentialFiles::lineInput(kFile);
    });
    return 0;
}
