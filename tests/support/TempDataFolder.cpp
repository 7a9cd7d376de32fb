#include "TempDataFolder.h"

#include "store/DatabaseCreator.h"

#include <QStringList>
#include <stdexcept>

namespace vora::test {

TempDataFolder::TempDataFolder() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the test's data");
    const QString path = folder().databasePath();
    const QString failure = DatabaseCreator::create(path);
    if (!failure.isEmpty())
        throw std::runtime_error(("the test database could not be built: " + failure).toStdString());
    valid_ = database_.open(path);
}

int TempDataFolder::insertDeclaration(const QVariantMap& columns) {
    QVariantMap values{{"Nu_CNPJ", "12345678000195"},
                       {"In_SituacaoDeclaracao", "0"},
                       {"In_Evento", "0"},
                       {"In_Retificadora", "0"},
                       {"Da_PeriodoInicial", "0101"},
                       {"Da_PeriodoFinal", "3112"},
                       {"In_MesesPeriodo", "111111111111"},
                       {"Nu_MesesPeriodo", 12},
                       {"Nu_PriMesPeriodo", 1},
                       {"Nu_UltMesPeriodo", 12},
                       {"In_Operacao", 0},
                       {"In_Decla_Excluida", 0}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        values.insert(it.key(), it.value());
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks.append("?");
    database_.execute(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)")
                          .arg(values.keys().join(','), marks.join(',')),
                      values.values());
    return database_.scalar("SELECT last_insert_rowid()").toInt();
}

} // namespace vora::test
