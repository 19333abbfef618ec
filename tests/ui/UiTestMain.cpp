// Widget tests run on Qt's offscreen platform at 96 DPI in the C locale;
// KELVO_TEST_SCREEN_CONFIG picks a screen other than the default 800 x 800.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    std::setlocale(LC_ALL, "C");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    std::string platform = "offscreen";
    if (const char* config = std::getenv("KELVO_TEST_SCREEN_CONFIG"))
        platform += std::string(":configfile=") + config;
    std::vector<char*> qtArgs{argv[0], const_cast<char*>("-platform"), platform.data()};
    int qtArgc = static_cast<int>(qtArgs.size());
    QApplication app(qtArgc, qtArgs.data());
    return RUN_ALL_TESTS();
}
