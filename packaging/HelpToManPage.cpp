// Writes the manual page of vora2005-cli from the text its --help prints, so that the two never
// disagree. Usage: vora_help_to_man CLI VERSION OUTPUT
//
// The help text is read by its layout: paragraphs apart by blank lines; "Uso: ..." opens the
// synopsis; a line of its own ending in ':' heads a section; "  TERM  description" lines, with
// deeper-indented lines continuing the description, make a list of terms; anything else is
// running text.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

const QString kUsagePrefix = QStringLiteral("Uso: ");

// Text as roff reads it literally: backslashes and minus signs escaped, and no line taken for
// a request.
QString escaped(QString text) {
    text.replace(u'\\', QStringLiteral("\\e"));
    text.replace(u'-', QStringLiteral("\\-"));
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

bool isHeading(const QString& line) {
    return !line.isEmpty() && !line.front().isSpace() && line.endsWith(u':');
}

void writeSynopsis(const QStringList& paragraph, QTextStream& out) {
    out << ".SH SINOPSE\n.nf\n";
    for (const QString& line : paragraph) {
        const QString text = line.startsWith(kUsagePrefix) ? line.mid(kUsagePrefix.size()) : line;
        out << escaped(text.trimmed()) << '\n';
    }
    out << ".fi\n";
}

// "  TERM  description" starts an entry; a line indented deeper continues its description.
void writeTermList(const QStringList& lines, QTextStream& out) {
    static const QRegularExpression entry(QStringLiteral("^  (\\S.*?) {2,}(\\S.*)$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            out << ".TP\n\\fB" << escaped(match.captured(1)) << "\\fR\n"
                << escaped(match.captured(2)) << '\n';
        else
            out << escaped(line.trimmed()) << '\n';
    }
}

void writeParagraph(const QStringList& paragraph, QTextStream& out) {
    QStringList lines = paragraph;
    if (isHeading(lines.constFirst())) {
        out << ".SH " << escaped(lines.takeFirst().chopped(1).toUpper()) << '\n';
        if (lines.isEmpty())
            return;
    } else {
        out << ".PP\n";
    }
    if (lines.constFirst().startsWith(QStringLiteral("  "))) {
        writeTermList(lines, out);
        return;
    }
    for (const QString& line : lines)
        out << escaped(line.trimmed()) << '\n';
}

QList<QStringList> paragraphsOf(const QString& text) {
    QList<QStringList> paragraphs;
    QStringList current;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            current.append(line);
            continue;
        }
        if (!current.isEmpty())
            paragraphs.append(current);
        current.clear();
    }
    if (!current.isEmpty())
        paragraphs.append(current);
    return paragraphs;
}

QString manPage(const QString& help, const QString& version) {
    QString page;
    QTextStream out(&page);
    out << "'\\\" -*- coding: UTF-8 -*-\n"
        << ".TH VORA2005\\-CLI 1 \"\" \"VORA 2005 " << escaped(version) << "\" \"Comandos do usuário\"\n"
        << ".nh\n.ad l\n"
        << ".SH NOME\n"
        << "vora2005\\-cli \\- preenchimento, verificação e entrega da Declaração Simplificada da Pessoa "
           "Jurídica \\- Simples, sem janelas\n";
    for (const QStringList& paragraph : paragraphsOf(help)) {
        if (paragraph.constFirst().startsWith(kUsagePrefix))
            writeSynopsis(paragraph, out);
        else
            writeParagraph(paragraph, out);
    }
    out.flush();
    return page;
}

std::optional<QString> helpOf(const QString& program) {
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: vora_help_to_man CLI VERSION OUTPUT\n", stderr);
        return 1;
    }
    const std::optional<QString> help = helpOf(arguments.at(1));
    if (!help) {
        std::fprintf(stderr, "%s --help failed\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QSaveFile output(arguments.at(3));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(manPage(*help, arguments.at(2)).toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.at(3)));
        return 1;
    }
    return 0;
}
