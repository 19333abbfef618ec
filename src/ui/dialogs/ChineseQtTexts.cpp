/*
 * Fills the caller's translator with the first Chinese catalogue that loads and registers it; the
 * application keeps only a pointer, so the translator must outlive its use.
 */
#include "ui/dialogs/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

bool InstallChineseQtTexts(QTranslator& translator, const QString& programFolder)
{
    const QString name = QStringLiteral("qtbase_zh_CN");
    const bool loaded =
        translator.load(name, programFolder + QLatin1Char('/') + QLatin1String(QtTranslationsFolder)) ||
        translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return loaded && QCoreApplication::installTranslator(&translator);
}
