#pragma once
// Reading a written PDF back with poppler's pdftotext: the text of a page, and the words with
// their boxes (in millimetres from the page's top-left corner).

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <vector>

namespace ye::test {

struct PdfWord {
    QString Text;
    QRectF BoxMm;
    int Page = 0;  // 1-based
};

// pdftotext -layout of the whole file (or one page), as text.
inline QString PdfText(const QString& path, int page = 0) {
    QStringList args = {"-layout"};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << "-";
    QProcess p;
    p.start("pdftotext", args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every word of the file with its box.
inline std::vector<PdfWord> PdfWords(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfWord> words;
    static const QRegularExpression pageRe("<page ");
    static const QRegularExpression wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    const double mmPerPoint = 25.4 / 72.0;
    int page = 0;
    int pos = 0;
    while (true) {
        const auto nextPage = pageRe.match(html, pos);
        const auto nextWord = wordRe.match(html, pos);
        if (!nextWord.hasMatch()) break;
        if (nextPage.hasMatch() && nextPage.capturedStart() < nextWord.capturedStart()) {
            ++page;
            pos = nextPage.capturedEnd();
            continue;
        }
        PdfWord w;
        w.Page = page;
        w.Text = nextWord.captured(5)
                     .replace("&amp;", "&")
                     .replace("&lt;", "<")
                     .replace("&gt;", ">")
                     .replace("&quot;", "\"")
                     .replace("&apos;", "'");
        const double x0 = nextWord.captured(1).toDouble(), y0 = nextWord.captured(2).toDouble();
        const double x1 = nextWord.captured(3).toDouble(), y1 = nextWord.captured(4).toDouble();
        w.BoxMm = QRectF(x0 * mmPerPoint, y0 * mmPerPoint, (x1 - x0) * mmPerPoint,
                         (y1 - y0) * mmPerPoint);
        words.push_back(w);
        pos = nextWord.capturedEnd();
    }
    return words;
}

// The words of one page.
inline std::vector<PdfWord> WordsOfPage(const std::vector<PdfWord>& words, int page) {
    std::vector<PdfWord> out;
    for (const auto& w : words)
        if (w.Page == page) out.push_back(w);
    return out;
}

// The number of pages pdfinfo reports; -1 when the file cannot be read.
inline int PdfPageCount(const QString& path) {
    QProcess p;
    p.start("pdfinfo", {path});
    p.waitForFinished(60000);
    if (p.exitCode() != 0) return -1;
    static const QRegularExpression re(R"(Pages:\s+(\d+))");
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdffonts: true when every font of the file is embedded.
inline bool AllFontsEmbedded(const QString& path, QStringList* fonts) {
    QProcess p;
    p.start("pdffonts", {path});
    p.waitForFinished(60000);
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    bool all = lines.size() > 2;
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].simplified().split(' ');
        // name type [encoding...] emb sub uni object ID
        if (cols.size() < 6) continue;
        *fonts << cols.first();
        if (cols[cols.size() - 5] != "yes") all = false;
    }
    return all;
}

}  // namespace ye::test
