#include "shell/ScreenFonts.h"

#include <QFontDatabase>

namespace vora {

namespace {

std::optional<QString> resolveFamily(const QString& wanted, const QStringList& installed,
                                     const QString& general, const QString& fixed) {
    // Family names are compared exactly: "arial" is not "Arial".
    if (installed.contains(wanted, Qt::CaseSensitive))
        return wanted;
    for (const QString& fallback : {general, fixed}) {
        if (!fallback.isEmpty() && installed.contains(fallback, Qt::CaseSensitive))
            return fallback;
    }
    return std::nullopt;
}

} // namespace

std::optional<ScreenFonts> ScreenFonts::find(const QStringList& installedFamilies,
                                             const QString& generalFamily, const QString& fixedFamily) {
    const auto arial = resolveFamily(QStringLiteral("Arial"), installedFamilies, generalFamily, fixedFamily);
    const auto sansSerif =
        resolveFamily(QStringLiteral("MS Sans Serif"), installedFamilies, generalFamily, fixedFamily);
    if (!arial || !sansSerif)
        return std::nullopt;
    return ScreenFonts{*arial, *sansSerif};
}

std::optional<ScreenFonts> ScreenFonts::findInstalled() {
    return find(QFontDatabase::families(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

QString ScreenFonts::missingFontMessage(const QString& family) {
    return QStringLiteral(
               "Para o sistema funcionar corretamente, desmarque a opção ''Mostrar somente as TrueTypes "
               "nos programas de meu computador'' ou, se for o caso, instale a fonte '%1', a partir da "
               "opção 'Fontes' do 'Painel de Controle'.")
        .arg(family);
}

} // namespace vora
