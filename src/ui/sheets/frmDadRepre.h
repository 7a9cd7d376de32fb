#pragma once

#include "EntrySheetWindow.h"
#include "sheets/RepresentativeSheet.h"

class QGroupBox;

namespace vora {

// Sheet 03 "Dados dos Responsáveis pela Pessoa Jurídica": the company's representative and the
// person responsible for the filling, two groups of fields of the declaration's
// REPRESENTANTE_RESPONSAVEL row, with the checks of both CPFs and of the CRC's UF.
class frmDadRepre : public EntrySheetWindow {
    Q_OBJECT

public:
    frmDadRepre(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

protected:
    const QList<SheetEntryField>& sheetFields() const override { return RepresentativeSheet::fields(); }
    FieldVerdict enterValue(const QString& column, const QString& text) override;
    QString recordValue(const QString& column) const override { return sheet_.value(column); }
    void saveRecord() override { sheet_.save(); }

private:
    QGroupBox* buildGroup(const QString& caption, const QString& objectName, const QString& suffix,
                          bool accountant);

    RepresentativeSheet sheet_;
};

} // namespace vora
