#include "app/StartUp.h"
#include "platform/DisplayCheck.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // The toolkit aborts, or crashes, on a display it cannot use; say so plainly instead.
    if (const std::string problem = DisplayCheck::problemBeforeStart(); !problem.empty()) {
        std::fputs(problem.c_str(), stderr);
        return EXIT_FAILURE;
    }
    DisplayCheck::beginStart();
    QApplication application(argc, argv);
    if (!DisplayCheck::finishStart())
        return EXIT_FAILURE;
    return StartUp::run();
}
