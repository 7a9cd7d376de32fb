#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace vora::test {

// What a PDF file holds, read back with the poppler tools: its pages as laid-out text, and its
// words with their places in points from the top-left corner of the page.
struct PdfWord {
    QString text;
    int page = 0; // from 1
    double x = 0;
    double y = 0;
};

inline QByteArray runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(tool));
    return process.readAllStandardOutput();
}

inline QStringList pdfPages(const QString& path) {
    QStringList pages = QString::fromUtf8(runTool("pdftotext", {"-layout", path, "-"})).split(QChar('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline int pdfPageCount(const QString& path) {
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                              QRegularExpression::MultilineOption);
    return pagesLine.match(QString::fromUtf8(runTool("pdfinfo", {path}))).captured(1).toInt();
}

inline QList<PdfWord> pdfWords(const QString& path) {
    static const QRegularExpression pageOrWord(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    const QString html = QString::fromUtf8(runTool("pdftotext", {"-bbox", path, "-"}));
    QList<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& match : pageOrWord.globalMatch(html)) {
        if (match.captured(3).isNull() && match.captured(1).isNull()) {
            ++page;
            continue;
        }
        words.append({match.captured(3), page, match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

// The lines of a page's text, blank ones left out, each without its leading and trailing blanks.
inline QStringList linesOf(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// The index of the first line that starts with `start`, or -1.
inline qsizetype indexOfLine(const QStringList& lines, const QString& start) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(start))
            return i;
    }
    return -1;
}

// The column (of the page's printable area) at which the first word equal to `word` starts.
inline double columnOf(const QList<PdfWord>& words, const QString& word) {
    constexpr double kMarginPoints = 18;
    constexpr double kPointsPerColumn = 6;
    for (const PdfWord& each : words) {
        if (each.text == word)
            return qRound((each.x - kMarginPoints) / kPointsPerColumn * 10) / 10.0;
    }
    return -1;
}

} // namespace vora::test
