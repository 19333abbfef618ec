#pragma once

class QString;
class QTranslator;

// The folder beside the program that carries Qt's translation, as the
// portable Windows copy has it.
inline constexpr const char* QtTranslationsFolder = "translations";

// Qt's own texts in Chinese, the dialog buttons' "确定" and "取消" among
// them: from the translations folder beside the program, else from Qt's
// own. Installs the translator for the application; false when neither
// folder has it.
bool InstallChineseQtTexts(QTranslator& translator, const QString& programFolder);
