// Building the window "Nova Declaração": its fields, their layout, tab order and signals.

#include "frmNova.h"
#include "shell/MaskedLineEdit.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vora {

namespace {

// Input masks; a "\0" is a fixed digit, "_" stands for a position not yet typed.
const QString kCnpjMask = QStringLiteral("99.999.999/\\0\\0\\01-99;_");
// Day and month only, two digits each; "_" shows each place not yet typed.
const QString kDayMonthMask = QStringLiteral("99/99;_");
// Ten digits, a hyphen and two digits.
const QString kReceiptMask = QStringLiteral("9999999999-99;_");

// Caption of chkMajorados. The box itself has no text, so this is shown through a CheckCaption
// that wraps.
const QString kMajoratedText = QStringLiteral(
    "A Pessoa Jurídica se dedica exclusivamente às seguintes atividades: Creche, Pré-escola, Estabelecimento "
    "de Ensino Fundamental, Centro de Formação de Condutores de Veículos Automotores de Transporte Terrestre "
    "de Passageiros e de Cargas, Agência Lotérica ou Agência Terceirizada de Correios.");
// Caption shared by chkLimiteUF and chkLimiteMun, each shown through its own CheckCaption.
const QString kAgreementLimitText =
    QStringLiteral("O Limite de Empresa de Pequeno Porte estabelecido pelo Convênio é diferente do Limite "
                   "estabelecido para a União. ");

// The caption of a check box whose text is too long for one line: a label beside the box that
// wraps, follows the box's enabling and ticks the box when clicked.
class CheckCaption : public QLabel {
public:
    // Starts with the box's enabled state and then follows it through the event filter on the box.
    // The box gets the text as its accessible name because the boxes used here are created without
    // text of their own.
    CheckCaption(const QString& text, QCheckBox* box, QWidget* parent)
        : QLabel(text, parent)
        , box_(box) {
        setWordWrap(true);
        // Plain text, so the caption is never read as rich text.
        setTextFormat(Qt::PlainText);
        setEnabled(box->isEnabled());
        box->installEventFilter(this);
        box->setAccessibleName(text);
    }

protected:
    // A click on the caption acts like a click on the box: focus moves to it, then click() toggles
    // it and emits clicked and toggled. A disabled box is left alone.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (box_->isEnabled()) {
            box_->setFocus(Qt::MouseFocusReason);
            box_->click();
        }
        QLabel::mouseReleaseEvent(event);
    }
    // Watches only EnabledChange on the box. It returns the base result and does not consume the
    // event, so the box still gets it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::EnabledChange)
            setEnabled(box_->isEnabled());
        return QLabel::eventFilter(watched, event);
    }

private:
    // The box this caption serves. The label does not take ownership of it.
    QCheckBox* box_;
};

// As the field's buddy, the label sends focus to the field when its mnemonic is used.
QLabel* captionFor(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

// A MaskedLineEdit with no context menu. Its width is fixed to fit the mask rather than stretching
// with the layout.
QLineEdit* maskedField(const QString& name, const QString& mask, QWidget* parent) {
    auto* field = new MaskedLineEdit(parent);
    field->setObjectName(name);
    field->setInputMask(mask);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    const QFontMetrics metrics(field->font());
    // Width of the mask's text part, before ";" and with backslashes removed, in the field's font,
    // plus 18 pixels. For the CNPJ mask this measures "99.999.999/0001-99" (18 characters); for
    // the date mask, "99/99".
    field->setFixedWidth(metrics.horizontalAdvance(QString(mask.section(u';', 0, 0)).remove(u'\\')) + 18);
    return field;
}

} // namespace

// Creates every field as a child of the window. createLayout and arrangeTabOrder use these
// members, so this must run first.
void frmNova::createFields() {
    txtCNPJ = maskedField(QStringLiteral("txtCNPJ"), kCnpjMask, this);

    // The two year options take their captions from the session's calendar year and exercise year.
    opt2004 = new QRadioButton(session_.years().calendar, this);
    opt2004->setObjectName(QStringLiteral("opt2004"));
    opt2005 = new QRadioButton(session_.years().exercise, this);
    opt2005->setObjectName(QStringLiteral("opt2005"));
    // The group makes the two options exclusive, so checking one unchecks the other.
    auto* years = new QButtonGroup(this);
    years->addButton(opt2004);
    years->addButton(opt2005);

    cboSituacao = new QComboBox(this);
    cboSituacao->setObjectName(QStringLiteral("cboSituacao"));
    lblSituacao = captionFor(QStringLiteral("Situação Especial:"), cboSituacao, this);
    txtDataEvento = maskedField(QStringLiteral("txtDataEvento"), kDayMonthMask, this);
    lblDataEvento = captionFor(QStringLiteral("Data do Evento:"), txtDataEvento, this);
    // Created without text here, like lblAnoInicio, lblFim and lblAnoExclusao.
    lblAnoEvento = new QLabel(this);

    chkRetificadora = new QCheckBox(QStringLiteral("Declaração Retificadora"), this);
    chkRetificadora->setObjectName(QStringLiteral("chkRetificadora"));
    txtRecibo = maskedField(QStringLiteral("txtRecibo"), kReceiptMask, this);
    // The receipt field and its caption start disabled. Here chkRetificadora is only connected to
    // rectifyingToggled.
    txtRecibo->setEnabled(false);
    lblRecibo = captionFor(QStringLiteral("Nº Recibo Retificada:"), txtRecibo, this);
    lblRecibo->setEnabled(false);

    txtInicio = maskedField(QStringLiteral("txtInicio"), kDayMonthMask, this);
    lblAnoInicio = new QLabel(this);
    lblFim = new QLabel(this);
    lblFim->setObjectName(QStringLiteral("lblFim"));

    cboEnquadramento = new QComboBox(this);
    cboEnquadramento->setObjectName(QStringLiteral("cboEnquadramento"));

    chkExclusao = new QCheckBox(QStringLiteral("Exclusão do Simples"), this);
    chkExclusao->setObjectName(QStringLiteral("chkExclusao"));
    txtDataExclusao = maskedField(QStringLiteral("txtDataExclusao"), kDayMonthMask, this);
    lblAnoExclusao = new QLabel(this);

    chkAtivosExterior = new QCheckBox(QStringLiteral("Ativos no Exterior"), this);
    chkAtivosExterior->setObjectName(QStringLiteral("chkAtivosExterior"));
    chkRefis = new QCheckBox(QStringLiteral("Optante pelo Refis"), this);
    chkRefis->setObjectName(QStringLiteral("chkRefis"));
    chkPaes = new QCheckBox(QStringLiteral("Optante pelo Paes"), this);
    chkPaes->setObjectName(QStringLiteral("chkPaes"));
    chkIPI = new QCheckBox(QStringLiteral("Contribuinte do IPI"), this);
    chkIPI->setObjectName(QStringLiteral("chkIPI"));
    // No text: createLayout gives it a wrapping CheckCaption with kMajoratedText. chkLimiteUF and
    // chkLimiteMun are built the same way.
    chkMajorados = new QCheckBox(this);
    chkMajorados->setObjectName(QStringLiteral("chkMajorados"));

    chkICMS = new QCheckBox(QStringLiteral("Contribuinte do ICMS"), this);
    chkICMS->setObjectName(QStringLiteral("chkICMS"));
    chkConvenioUF = new QCheckBox(QStringLiteral("Convênio com Unidade Federada"), this);
    chkConvenioUF->setObjectName(QStringLiteral("chkConvenioUF"));
    cboMesUF = new QComboBox(this);
    cboMesUF->setObjectName(QStringLiteral("cboMesUF"));
    lblMesUF = captionFor(QStringLiteral("Convênio Vigente desde:"), cboMesUF, this);
    chkLimiteUF = new QCheckBox(this);
    chkLimiteUF->setObjectName(QStringLiteral("chkLimiteUF"));

    chkISS = new QCheckBox(QStringLiteral("Contribuinte do ISS"), this);
    chkISS->setObjectName(QStringLiteral("chkISS"));
    chkConvenioMun = new QCheckBox(QStringLiteral("Convênio com Município ou Distrito Federal"), this);
    chkConvenioMun->setObjectName(QStringLiteral("chkConvenioMun"));
    cboMesMun = new QComboBox(this);
    cboMesMun->setObjectName(QStringLiteral("cboMesMun"));
    lblMesMun = captionFor(QStringLiteral("Convênio Vigente desde:"), cboMesMun, this);
    chkLimiteMun = new QCheckBox(this);
    chkLimiteMun->setObjectName(QStringLiteral("chkLimiteMun"));

    // Keeps both month lists at least 10 characters wide, whatever items they hold.
    for (QComboBox* list : {cboMesUF, cboMesMun})
        list->setMinimumContentsLength(10);

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    // Enter moves between fields, so no button is pressed by it from a field.
    for (QPushButton* button : {cmdOk, cmdCancelar, cmdAjuda}) {
        button->setAutoDefault(false);
        // Gives the three buttons a common minimum width of 90 pixels.
        button->setMinimumWidth(90);
    }
}

// Arranges the fields from createFields. It uses a three-column grid for identification: column 0
// holds captions or check boxes, column 1 the field or a row of fields, and column 2 stretches.
// Next come a grid of profile flags, the ICMS and ISS boxes side by side, and the buttons.
void frmNova::createLayout() {
    auto* identification = new QGroupBox(QStringLiteral("Identificação"), this);
    auto* grid = new QGridLayout(identification);
    // The stretching third column takes the extra width, so fixed-width fields stay packed at the
    // left.
    grid->setColumnStretch(2, 1);
    int row = 0;

    grid->addWidget(captionFor(QStringLiteral("CNPJ:"), txtCNPJ, identification), row, 0);
    // The caption and the field share this row; the post-increment then moves on to the next row.
    grid->addWidget(txtCNPJ, row++, 1, Qt::AlignLeft);

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(opt2004);
    yearRow->addSpacing(16);
    yearRow->addWidget(opt2005);
    yearRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Ano-calendário:"), identification), row, 0);
    // The row of fields spans columns 1 and 2 of one grid row.
    grid->addLayout(yearRow, row++, 1, 1, 2);

    auto* eventRow = new QHBoxLayout;
    eventRow->addWidget(cboSituacao);
    eventRow->addSpacing(16);
    eventRow->addWidget(lblDataEvento);
    eventRow->addWidget(txtDataEvento);
    eventRow->addWidget(lblAnoEvento);
    eventRow->addStretch();
    grid->addWidget(lblSituacao, row, 0);
    grid->addLayout(eventRow, row++, 1, 1, 2);

    auto* receiptRow = new QHBoxLayout;
    receiptRow->addWidget(lblRecibo);
    receiptRow->addWidget(txtRecibo);
    receiptRow->addStretch();
    // Here the check box, not a caption, sits in column 0 and heads the row its fields are on.
    grid->addWidget(chkRetificadora, row, 0);
    grid->addLayout(receiptRow, row++, 1, 1, 2);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(txtInicio);
    periodRow->addWidget(lblAnoInicio);
    periodRow->addWidget(lblFim);
    periodRow->addStretch();
    grid->addWidget(captionFor(QStringLiteral("Período:"), txtInicio, identification), row, 0);
    grid->addLayout(periodRow, row++, 1, 1, 2);

    grid->addWidget(
        captionFor(QStringLiteral("Condição de Enquadramento:"), cboEnquadramento, identification), row, 0);
    // Kept to column 1 alone, so the list does not grow into the stretching column.
    grid->addWidget(cboEnquadramento, row++, 1, 1, 1);

    auto* exclusionRow = new QHBoxLayout;
    exclusionRow->addWidget(captionFor(QStringLiteral("Data da Exclusão:"), txtDataExclusao, identification));
    exclusionRow->addWidget(txtDataExclusao);
    exclusionRow->addWidget(lblAnoExclusao);
    exclusionRow->addStretch();
    grid->addWidget(chkExclusao, row, 0);
    grid->addLayout(exclusionRow, row++, 1, 1, 2);

    auto* profile = new QGroupBox(QStringLiteral("Perfil da Pessoa Jurídica"), this);
    auto* flags = new QGridLayout(profile);
    flags->setColumnStretch(1, 1);
    flags->addWidget(chkAtivosExterior, 0, 0);
    flags->addWidget(chkRefis, 0, 1);
    flags->addWidget(chkPaes, 1, 0);
    flags->addWidget(chkIPI, 1, 1);
    auto* majoratedRow = new QHBoxLayout;
    // The box stays at the top while the caption takes the rest of the row (stretch 1), which
    // gives the wrapped text its width.
    majoratedRow->addWidget(chkMajorados, 0, Qt::AlignTop);
    majoratedRow->addWidget(new CheckCaption(kMajoratedText, chkMajorados, profile), 1);
    flags->addLayout(majoratedRow, 2, 0, 1, 2);

    // The tax, under it its convênio, and under that the convênio's month and limit.
    const auto agreementBox = [this](const QString& title, QCheckBox* tax, QCheckBox* agreement,
                                     QLabel* monthCaption, QComboBox* month, QCheckBox* limit) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QGridLayout(box);
        // Two 16-pixel columns indent each level: the tax spans from column 0, its convênio starts
        // at column 1, and month and limit sit in column 2.
        layout->setColumnMinimumWidth(0, 16);
        layout->setColumnMinimumWidth(1, 16);
        layout->setColumnStretch(2, 1);
        // The empty row 4 takes the extra height, so the contents stay at the top when the other
        // box is taller.
        layout->setRowStretch(4, 1);
        layout->addWidget(tax, 0, 0, 1, 3);
        layout->addWidget(agreement, 1, 1, 1, 2);
        auto* monthRow = new QHBoxLayout;
        monthRow->addWidget(monthCaption);
        monthRow->addWidget(month);
        monthRow->addStretch();
        layout->addLayout(monthRow, 2, 2);
        auto* limitRow = new QHBoxLayout;
        limitRow->addWidget(limit, 0, Qt::AlignTop);
        limitRow->addWidget(new CheckCaption(kAgreementLimitText, limit, box), 1);
        layout->addLayout(limitRow, 3, 2);
        return box;
    };
    // Stretch 1 on each makes the ICMS and ISS boxes equally wide.
    auto* taxes = new QHBoxLayout;
    taxes->addWidget(
        agreementBox(QStringLiteral("ICMS"), chkICMS, chkConvenioUF, lblMesUF, cboMesUF, chkLimiteUF), 1);
    taxes->addWidget(
        agreementBox(QStringLiteral("ISS"), chkISS, chkConvenioMun, lblMesMun, cboMesMun, chkLimiteMun), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancelar);
    buttons->addWidget(cmdAjuda);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(identification);
    layout->addWidget(profile);
    layout->addLayout(taxes);
    layout->addLayout(buttons);
    // The window is never narrower than 720 pixels.
    setMinimumWidth(720);
}

// Links each widget to the next in the list, so Tab goes CNPJ, year options, event, …, Ok,
// Cancelar, Ajuda. With 27 widgets that is 26 setTabOrder calls, starting at index 1. Each widget
// in the list is then watched.
void frmNova::arrangeTabOrder() {
    const QList<QWidget*> order{
        txtCNPJ,   opt2004,     opt2005,          cboSituacao,    txtDataEvento,   chkRetificadora,
        txtRecibo, txtInicio,   cboEnquadramento, chkExclusao,    txtDataExclusao, chkAtivosExterior,
        chkRefis,  chkPaes,     chkIPI,           chkMajorados,   chkICMS,         chkConvenioUF,
        cboMesUF,  chkLimiteUF, chkISS,           chkConvenioMun, cboMesMun,       chkLimiteMun,
        cmdOk,     cmdCancelar, cmdAjuda};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    for (QWidget* field : order)
        watch(field);
}

void frmNova::watch(QWidget* field) {
    // Sends the field's events to this window's eventFilter before the field gets them.
    field->installEventFilter(this);
}

// Any change to a text field, flag box or list calls updateOk. textChanged fires both for typing
// and for text set by code.
void frmNova::connectFields() {
    for (QLineEdit* field : {txtCNPJ, txtDataEvento, txtRecibo, txtInicio, txtDataExclusao})
        connect(field, &QLineEdit::textChanged, this, &frmNova::updateOk);
    // textEdited fires only for the user's typing, so dateEdited does not run when code fills a
    // date field.
    for (QLineEdit* field : {txtDataEvento, txtInicio, txtDataExclusao})
        connect(field, &QLineEdit::textEdited, this, [this, field] { dateEdited(field); });
    for (QCheckBox* box :
         {chkAtivosExterior, chkRefis, chkPaes, chkIPI, chkMajorados, chkLimiteUF, chkLimiteMun})
        connect(box, &QCheckBox::toggled, this, &frmNova::updateOk);
    for (QComboBox* list : {cboEnquadramento, cboMesUF, cboMesMun})
        connect(list, &QComboBox::currentIndexChanged, this, &frmNova::updateOk);

    // Only opt2005 is connected: with the exclusive group, checking opt2004 sends opt2005
    // toggled(false). No year is chosen while filling_ is set.
    connect(opt2005, &QRadioButton::toggled, this, [this](bool special) {
        if (!filling_)
            chooseYear(special);
    });
    connect(cboSituacao, &QComboBox::currentIndexChanged, this, &frmNova::eventChosen);
    connect(chkRetificadora, &QCheckBox::toggled, this, &frmNova::rectifyingToggled);
    connect(chkExclusao, &QCheckBox::toggled, this, &frmNova::exclusionToggled);
    // toggled follows every state change, including ones made by code; clicked fires only for the
    // user's click, or for click() from the caption.
    connect(chkExclusao, &QCheckBox::clicked, this, &frmNova::exclusionClicked);
    connect(chkAtivosExterior, &QCheckBox::clicked, this, &frmNova::foreignAssetsClicked);
    connect(chkICMS, &QCheckBox::toggled, this, &frmNova::icmsToggled);
    connect(chkConvenioUF, &QCheckBox::toggled, this, &frmNova::stateAgreementToggled);
    connect(chkISS, &QCheckBox::toggled, this, &frmNova::issToggled);
    connect(chkConvenioMun, &QCheckBox::toggled, this, &frmNova::municipalAgreementToggled);

    connect(cmdOk, &QPushButton::clicked, this, &frmNova::confirm);
    // Cancelar closes the dialog through reject.
    connect(cmdCancelar, &QPushButton::clicked, this, &frmNova::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmNova::openHelp);
}

} // namespace vora
