#include "FormFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

FormFixture::~FormFixture()
{
    form.reset();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
}

TForm1& FormFixture::Create(std::optional<std::string> config, TScreenCaps screen)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-ui-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    if (config)
        std::ofstream(ConfigPath(), std::ios::binary) << *config;
    display = std::make_unique<TFakeDisplay>(screen);
    switcher = std::make_unique<TScreenModeSwitcher>(*display);
    form = std::make_unique<TForm1>(TFormServices{dialogs, cues, *switcher, ConfigPath().string()});
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    form->setFocus();
    return *form;
}

void FormFixture::Key(Qt::Key key, QWidget* target)
{
    QTest::keyClick(target ? target : form.get(), key);
}

void FormFixture::Apply(const char* choice)
{
    TOptionsPanel* panel = Panel();
    panel->cbb1->setCurrentText(QString::fromUtf8(choice));
    panel->Button2->click();
}

std::string FormFixture::ConfigFile() const
{
    std::ifstream in(ConfigPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}
