/*
 * Prints a declaration's registration sheet and representative sheet, each from one database
 * record, through a short-lived printer class built over the shared DeclarationPages.
 * RegistrationSheet writes its own heading, then the company name, the coded legal nature and
 * activity with descriptions looked up in CodeDescriptions, and the address block.
 * RepresentativeSheet starts with a page header and lists the contacts of the representative and
 * of the responsible person under two bold headings. Both classes hold references to the record
 * and the pages, so they live only within the call of their free function.
 */
#include "print/RegistrationSheetPrint.h"

#include "print/PageHeader.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "print/WordWrap.h"
#include "store/CodeDescriptions.h"

#include <QSqlRecord>
#include <QVariant>

namespace vora {

namespace {

constexpr int kNameWidth = 80;
constexpr qreal kNameColumn = 20;
constexpr int kDescriptionWidth = 82;
constexpr qreal kLegalNatureColumn = 10;
constexpr qreal kActivityColumn = 15;
// The municipality label and its description sit at fixed columns, so the description starts at
// the same place whatever the UF printed before it.
constexpr qreal kMunicipalityLabelColumn = 24;
constexpr qreal kMunicipalityColumn = 34;

using namespace layout;

// Fixed runs of spaces separate several fields printed as one string.
QString blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

class RegistrationSheet {
public:
    RegistrationSheet(DeclarationPages& pages, const QSqlRecord& row, const Database& database)
        : pages_(pages)
        , surface_(pages.surface())
        , row_(row)
        , codes_(database) {}

    // Tests for cancellation before anything is drawn.
    void print() {
        if (pages_.isCancelled())
            return;
        printHeading();
        surface_.setFont(kBodyPoints);
        emptyLine(surface_);
        left(surface_, QStringLiteral("Nome Empresarial:  "));
        // The name is wrapped starting on the label's line, with continuation lines at
        // kNameColumn.
        printWordWrapped(surface_, field("No_Nome_Empresarial"), kNameWidth, kNameColumn);
        printLegalNature();
        printActivity();
        printAddress();
        emptyLine(surface_);
        emptyLine(surface_);
        if (!pages_.isCancelled())
            pages_.countPage();
    }

private:
    // A missing column or a null value reads as an empty string.
    QString field(const char* column) const { return row_.value(QLatin1String(column)).toString(); }
    QString trimmedField(const char* column) const { return field(column).trimmed(); }

    QString description(const QString& table, const QString& column, const QString& codeColumn,
                        const QString& code) const {
        return codes_.Busca_Descricao(table, column, codeColumn, code);
    }

    void printHeading() {
        surface_.setFont(kTitlePoints);
        // A sheet printed alone gets the numbered page header; otherwise its title is printed in
        // bold between rules, below a cover.
        if (pages_.isCurrentSheetOnly()) {
            pages_.pageHeader();
        } else {
            // setBold keeps the title size set just above.
            surface_.setBold(true);
            rule(surface_);
            next(surface_);
            line(surface_, pages_.sheetTitle());
        }
        surface_.moveDown(0.25);
        rule(surface_);
    }

    void printLegalNature() {
        emptyLine(surface_);
        line(surface_, QStringLiteral("Código da Natureza Jurídica:"));
        const QString code = trimmedField("Co_Natureza_Juridica");
        // With no code, only the label is printed: there is no code line and no description
        // lookup.
        if (code.isEmpty())
            return;
        next(surface_);
        // The code fills the pattern from the right: "1234" prints as "123-4", followed by its
        // description.
        left(surface_, filled(QStringLiteral("NNN-N"), code) + QStringLiteral(" - "));
        printWordWrapped(surface_,
                         description(QStringLiteral("CB_NATUREZA_JURIDICA"),
                                     QStringLiteral("No_Natureza_Juridica"),
                                     QStringLiteral("Co_Natureza_Juridica"), code),
                         kDescriptionWidth, kLegalNatureColumn);
    }

    void printActivity() {
        emptyLine(surface_);
        line(surface_, QStringLiteral("Código da Atividade Econômica (CNAE-Fiscal):"));
        const QString code = trimmedField("Co_Atividade_Economica");
        if (code.isEmpty())
            return;
        next(surface_);
        left(surface_, filled(QStringLiteral("NN.NN-N/NN"), code) + QStringLiteral(" - "));
        printWordWrapped(surface_,
                         description(QStringLiteral("CB_ATIVIDADE_ECONOMICA"), QStringLiteral("No_Atividade"),
                                     QStringLiteral("Co_Atividade"), code),
                         kDescriptionWidth, kActivityColumn);
    }

    void printAddress() {
        emptyLine(surface_);
        line(surface_, QStringLiteral("Logradouro:  ") + field("No_Logradouro"));
        next(surface_);
        // Number and complement share one string, and right() ends the same row with the district.
        left(surface_, QStringLiteral("Número:  ") + field("Nu_Numero") + blanks(10) +
                           QStringLiteral("Complemento:  ") + field("No_Complemento"));
        right(surface_, QStringLiteral("Bairro/Distrito:  ") + field("No_Bairro"));
        next(surface_);
        left(surface_, QStringLiteral("UF:  ") + field("Co_UF_Logradouro"));
        surface_.setColumn(kMunicipalityLabelColumn);
        surface_.print(QStringLiteral("Município:  "));
        const QString municipality = trimmedField("Co_Municipio");
        if (!municipality.isEmpty()) {
            surface_.setColumn(kMunicipalityColumn);
            surface_.print(description(QStringLiteral("CB_MUNICIPIO"), QStringLiteral("No_Municipio"),
                                       QStringLiteral("Co_Municipio"), municipality));
        }
        right(surface_, QStringLiteral("CEP:  ") +
                            filled(QStringLiteral("NNNNN-NNN"), trimmedField("Nu_CEP_UF_Logradouro")));
        next(surface_);
        line(surface_, QStringLiteral("DDD:  ") + field("Nu_DDD_Logradouro") + blanks(20) +
                           QStringLiteral("Telefone:  ") + field("Nu_Telefone"));
        next(surface_);
        line(surface_, QStringLiteral("DDD:  ") + field("Nu_DDD_Fax") + blanks(20) +
                           QStringLiteral("FAX:  ") + field("Nu_Fax"));
        next(surface_);
        left(surface_, QStringLiteral("Caixa Postal:  ") + field("Nu_Caixa_Postal"));
        // The mailbox's UF and CEP are right-aligned together as one string, on the row that the
        // mailbox number began.
        right(surface_, QStringLiteral("UF:  ") + field("Co_UF_Caixa_Postal") + blanks(30) +
                            QStringLiteral("CEP:  ") +
                            filled(QStringLiteral("NNNNN-NNN"), trimmedField("Nu_CEP_Caixa_Postal")));
        next(surface_);
        line(surface_, QStringLiteral("Correio Eletrônico:  ") + field("No_Email"));
    }

    DeclarationPages& pages_;
    PrintSurface& surface_;
    const QSqlRecord& row_;
    const CodeDescriptions codes_;
};

class RepresentativeSheet {
public:
    RepresentativeSheet(DeclarationPages& pages, const QSqlRecord& row)
        : pages_(pages)
        , surface_(pages.surface())
        , row_(row) {}

    void print() {
        surface_.setFont(kTitlePoints, true);
        pages_.pageHeader();
        surface_.moveDown(0.25);
        rule(surface_);
        // Once cancelled, nothing below the header's rule is printed.
        if (pages_.isCancelled())
            return;
        printHeading(QStringLiteral("Dados do Representante da Pessoa Jurídica"));
        const QStringList representative{
            QStringLiteral("Nome:  ") + field("No_Representante"),
            QStringLiteral("CPF:  ") + cpf("Nu_CPF_Representante"),
            telephone("Nu_DDD_Telefone_Representante", "Nu_Telefone_Representante", "Nu_Ramal_Representante"),
            fax("Nu_DDD_Fax_Representante", "Nu_Fax_Representante"),
        };
        // next() follows each line, so the e-mail line after the loop keeps the same quarter-row
        // spacing.
        for (const QString& text : representative) {
            line(surface_, text);
            next(surface_);
        }
        line(surface_, QStringLiteral("Correio Eletrônico:  ") + field("No_Email_Representante"));

        printHeading(QStringLiteral("Dados do Responsável pelo Preenchimento"));
        const QStringList responsible{
            QStringLiteral("Nome:  ") + field("No_Responsavel"),
            QStringLiteral("CPF:  ") + cpf("Nu_CPF_Responsavel"),
            QStringLiteral("CRC:  ") + field("Nu_CRC_Responsavel") + blanks(10) + QStringLiteral("UF:  ") +
                field("Co_UF_CRC_Responsavel"),
            telephone("Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel", "Nu_Ramal_Responsavel"),
            fax("Nu_DDD_Fax_Responsavel", "Nu_Fax_Responsavel"),
            QStringLiteral("Correio Eletrônico:  ") + field("No_Email_Responsavel"),
        };
        // next() comes only between lines, so this block ends without a trailing quarter-row gap.
        for (qsizetype i = 0; i < responsible.size(); ++i) {
            if (i > 0)
                next(surface_);
            line(surface_, responsible.at(i));
        }
    }

private:
    QString field(const char* column) const { return row_.value(QLatin1String(column)).toString(); }

    QString cpf(const char* column) const {
        return filled(QStringLiteral("NNN.NNN.NNN-NN"), field(column).trimmed());
    }

    // Fixed gaps of 19 and 25 spaces place telephone and extension on the same line as the area
    // code.
    QString telephone(const char* ddd, const char* number, const char* extension) const {
        return QStringLiteral("DDD:  ") + field(ddd) + blanks(19) + QStringLiteral("Telefone:  ") +
               field(number) + blanks(25) + QStringLiteral("Ramal:  ") + field(extension);
    }

    QString fax(const char* ddd, const char* number) const {
        return QStringLiteral("DDD:  ") + field(ddd) + blanks(19) + QStringLiteral("Fax:  ") + field(number);
    }

    // A bold heading after an empty line, then the body font and half a row of space before the
    // first field.
    void printHeading(const QString& heading) {
        surface_.setFont(kTitlePoints, true);
        emptyLine(surface_);
        line(surface_, heading);
        surface_.setFont(kBodyPoints);
        next(surface_);
        surface_.moveDown(0.25);
    }

    DeclarationPages& pages_;
    PrintSurface& surface_;
    const QSqlRecord& row_;
};

} // namespace

// The temporary printer lives only for this statement, so the record and database it refers to
// only need to outlive the call.
void printRegistrationSheet(DeclarationPages& pages, const QSqlRecord& declaration,
                            const Database& database) {
    RegistrationSheet(pages, declaration, database).print();
}

void printRepresentativeSheet(DeclarationPages& pages, const QSqlRecord& representative) {
    RepresentativeSheet(pages, representative).print();
}

} // namespace vora
