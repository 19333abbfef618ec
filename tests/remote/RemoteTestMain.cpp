#include <gtest/gtest.h>

#include <QCoreApplication>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    // A full house of clients and the server's side of each live in this
    // one process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
