#include "PortugueseLanguage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vora {

namespace {

QLocale brazil() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The columns of the chooser's file list, which Qt writes in the system's language: the size,
// the type of a folder and the date of change are written the Brazilian way instead.
class BrazilianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(source))
                return brazil().formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
            break;
        case TypeColumn:
            if (files->isDir(source))
                return QStringLiteral("Pasta");
            break;
        case DateColumn:
            return brazil().toString(files->lastModified(source), QStringLiteral("dd/MM/yyyy"));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };
};

} // namespace

void usePortuguese(QCoreApplication& application) {
    QLocale::setDefault(brazil());
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void choosePortugueseFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(brazil());
    dialog.setProxyModel(new BrazilianFileColumns(&dialog));
}

} // namespace vora
