#pragma once
// Report layouts: bands of labels, data fields, boxes and lines, measured in millimetres from
// the band's top-left corner. A data field takes its text from a function of the band's
// context (the current record, its group, every record, the page number); BuildDocument
// places the bands record by record onto pages.
//
// Bands, in the order they are placed: page header (top of every page), title (first page
// only), column header (every page), group headers (when a group key changes), detail (one
// per record), group footers, summary (after the last record) and page footer (bottom of
// every page). A layout with PagePerRecord starts a page for every record.

#include "reports/page_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ye::reports {

template <typename R> struct BandContext {
    const R* Record = nullptr;  // the current record; null in page bands without one
    const std::vector<const R*>* Group = nullptr;  // the records of the current group (group bands)
    const std::vector<R>* All = nullptr;           // every record of the report
    int RecordNumber = 0;                          // 1-based running count of detail records
    int GroupNumber = 0;  // 1-based running count of groups of the band's level
    int PageNumber = 0;   // 1-based
};

template <typename R> using TextFn = std::function<QString(const BandContext<R>&)>;
template <typename R> using FlagFn = std::function<bool(const BandContext<R>&)>;

enum class ElementKind { Label, Field, Box, Line };

template <typename R> struct Element {
    ElementKind Kind = ElementKind::Label;
    QString Name;  // data fields carry a name that tests and callers look for
    QRectF Rect;   // mm within the band; a line runs from the top-left to the bottom-right corner
    ReportFont Font;
    Align Horizontal = Align::Left;
    VAlign Vertical = VAlign::Middle;
    bool WordWrap = false;
    bool Clip = true;
    QString Text;         // a label's text
    TextFn<R> Value;      // a field's text
    FlagFn<R> Visible;    // empty: always shown
    FlagFn<R> StrikeOut;  // empty: never struck through
    double LineWidthMm = 0.2;
    int FillGrey = -1;

    Element& WithFont(ReportFont f) {
        Font = f;
        return *this;
    }
    Element& Right() {
        Horizontal = Align::Right;
        return *this;
    }
    Element& Centre() {
        Horizontal = Align::Center;
        return *this;
    }
    Element& Top() {
        Vertical = VAlign::Top;
        return *this;
    }
    Element& Wrap() {
        WordWrap = true;
        Vertical = VAlign::Top;
        return *this;
    }
    Element& NoClip() {
        Clip = false;
        return *this;
    }
    Element& ShownWhen(FlagFn<R> f) {
        Visible = std::move(f);
        return *this;
    }
    Element& StruckWhen(FlagFn<R> f) {
        StrikeOut = std::move(f);
        return *this;
    }
};

template <typename R> struct Band {
    double Height = 0;  // mm
    std::vector<Element<R>> Elements;
    FlagFn<R> Visible;  // empty: always placed

    bool IsEmpty() const { return Height <= 0; }

    Element<R>& Label(const QRectF& rect, const QString& text, ReportFont font = {}) {
        Element<R> e;
        e.Kind = ElementKind::Label;
        e.Rect = rect;
        e.Text = text;
        e.Font = font;
        Elements.push_back(std::move(e));
        return Elements.back();
    }
    Element<R>& Field(const QString& name, const QRectF& rect, TextFn<R> value,
                      ReportFont font = {}) {
        Element<R> e;
        e.Kind = ElementKind::Field;
        e.Name = name;
        e.Rect = rect;
        e.Value = std::move(value);
        e.Font = font;
        Elements.push_back(std::move(e));
        return Elements.back();
    }
    Element<R>& Box(const QRectF& rect, double lineWidthMm = 0.2, int fillGrey = -1) {
        Element<R> e;
        e.Kind = ElementKind::Box;
        e.Rect = rect;
        e.LineWidthMm = lineWidthMm;
        e.FillGrey = fillGrey;
        Elements.push_back(std::move(e));
        return Elements.back();
    }
    Element<R>& Line(const QPointF& from, const QPointF& to, double lineWidthMm = 0.2) {
        Element<R> e;
        e.Kind = ElementKind::Line;
        e.Rect = QRectF(from, to);
        e.LineWidthMm = lineWidthMm;
        Elements.push_back(std::move(e));
        return Elements.back();
    }
};

template <typename R> struct GroupLevel {
    std::function<QString(const R&)> Key;
    Band<R> Header, Footer;
    bool NewPage = false;  // every group after the first starts on a new page
};

template <typename R> struct ReportLayout {
    QString Title;
    PageSetup Setup;
    Band<R> PageHeader, TitleBand, ColumnHeader;
    std::vector<GroupLevel<R>> Groups;  // outermost first
    Band<R> Detail;
    bool PagePerRecord = false;
    Band<R> Summary, PageFooter;
    // With no record: false gives no page at all; true gives one page of headers and summary.
    bool PageWhenEmpty = true;
};

namespace detail {

template <typename R>
void PlaceBand(const Band<R>& band, const BandContext<R>& ctx, const QPointF& origin, Page& page) {
    for (const Element<R>& e : band.Elements) {
        if (e.Visible && !e.Visible(ctx)) continue;
        const QRectF rect = e.Rect.translated(origin);
        switch (e.Kind) {
        case ElementKind::Label:
        case ElementKind::Field: {
            TextItem t;
            t.Name = e.Name;
            t.Rect = rect;
            t.Text = e.Kind == ElementKind::Label ? e.Text : (e.Value ? e.Value(ctx) : QString());
            t.Font = e.Font;
            t.Horizontal = e.Horizontal;
            t.Vertical = e.Vertical;
            t.WordWrap = e.WordWrap;
            t.Clip = e.Clip;
            t.StrikeOut = e.StrikeOut && e.StrikeOut(ctx);
            page.Texts.push_back(std::move(t));
            break;
        }
        case ElementKind::Box:
            page.Boxes.push_back({rect, e.LineWidthMm, e.FillGrey});
            break;
        case ElementKind::Line:
            page.Lines.push_back({rect.topLeft(), rect.bottomRight(), e.LineWidthMm});
            break;
        }
    }
}

}  // namespace detail

// Places the records page by page: each finished page goes to sink, so that only the current
// page is held. Returns the number of pages.
template <typename R>
int EmitPages(const ReportLayout<R>& layout, const std::vector<R>& records,
              const std::function<void(Page&&)>& sink) {
    if (records.empty() && (layout.PagePerRecord || !layout.PageWhenEmpty)) return 0;
    std::optional<Page> current;
    int pageCount = 0;

    const QRectF area = layout.Setup.PrintableMm();
    const double footerTop = area.bottom() - layout.PageFooter.Height;
    double y = area.top();
    int recordNumber = 0;

    BandContext<R> pageCtx;
    pageCtx.All = &records;

    auto shown = [](const Band<R>& band, const BandContext<R>& ctx) {
        return !band.IsEmpty() && (!band.Visible || band.Visible(ctx));
    };
    auto place = [&](const Band<R>& band, const BandContext<R>& ctx) {
        detail::PlaceBand(band, ctx, QPointF(area.left(), y), *current);
        y += band.Height;
    };
    auto finishPage = [&]() {
        if (!current) return;
        BandContext<R> ctx = pageCtx;
        ctx.PageNumber = pageCount;
        if (!layout.PageFooter.IsEmpty())
            detail::PlaceBand(layout.PageFooter, ctx, QPointF(area.left(), footerTop), *current);
        sink(std::move(*current));
        current.reset();
    };
    auto startPage = [&](const BandContext<R>& from) {
        finishPage();
        current.emplace();
        ++pageCount;
        y = area.top();
        BandContext<R> ctx = from;
        ctx.PageNumber = pageCount;
        if (shown(layout.PageHeader, ctx)) place(layout.PageHeader, ctx);
        if (pageCount == 1 && shown(layout.TitleBand, ctx)) place(layout.TitleBand, ctx);
        if (shown(layout.ColumnHeader, ctx)) place(layout.ColumnHeader, ctx);
    };
    // Places a band, on a new page when it does not fit below the last one.
    auto put = [&](const Band<R>& band, BandContext<R> ctx) {
        ctx.PageNumber = pageCount;
        if (!shown(band, ctx)) return;
        if (y + band.Height > footerTop + 1e-6 && y > area.top() + 1e-6) {
            startPage(ctx);
            ctx.PageNumber = pageCount;
        }
        place(band, ctx);
    };

    // The records of each group, per level: groups[level][i] lists the record indexes of the
    // group that record i belongs to.
    const size_t levels = layout.Groups.size();
    std::vector<std::vector<std::vector<const R*>>> groupSpans(levels);
    std::vector<std::vector<size_t>> groupOf(levels, std::vector<size_t>(records.size()));
    for (size_t level = 0; level < levels; ++level) {
        for (size_t i = 0; i < records.size(); ++i) {
            bool starts = i == 0;
            for (size_t outer = 0; outer <= level && !starts; ++outer)
                starts = layout.Groups[outer].Key(records[i]) !=
                         layout.Groups[outer].Key(records[i - 1]);
            if (starts) groupSpans[level].emplace_back();
            groupSpans[level].back().push_back(&records[i]);
            groupOf[level][i] = groupSpans[level].size() - 1;
        }
    }

    startPage(pageCtx);
    for (size_t i = 0; i < records.size(); ++i) {
        const R* record = &records[i];
        // The outermost level whose group starts here; every inner level starts too.
        size_t firstStart = levels;
        for (size_t level = 0; level < levels; ++level)
            if (i == 0 || groupOf[level][i] != groupOf[level][i - 1]) {
                firstStart = level;
                break;
            }
        if (i > 0) {
            for (size_t level = levels; level-- > firstStart;) {
                BandContext<R> ctx = pageCtx;
                ctx.Group = &groupSpans[level][groupOf[level][i - 1]];
                ctx.GroupNumber = static_cast<int>(groupOf[level][i - 1]) + 1;
                ctx.Record = ctx.Group->back();
                ctx.RecordNumber = recordNumber;
                put(layout.Groups[level].Footer, ctx);
            }
            bool newPage = layout.PagePerRecord;
            for (size_t level = firstStart; level < levels && !newPage; ++level)
                newPage = layout.Groups[level].NewPage;
            if (newPage) {
                BandContext<R> ctx = pageCtx;
                ctx.Record = record;
                startPage(ctx);
            }
        }
        for (size_t level = firstStart; level < levels; ++level) {
            BandContext<R> ctx = pageCtx;
            ctx.Group = &groupSpans[level][groupOf[level][i]];
            ctx.GroupNumber = static_cast<int>(groupOf[level][i]) + 1;
            ctx.Record = record;
            ctx.RecordNumber = recordNumber;
            put(layout.Groups[level].Header, ctx);
        }
        BandContext<R> ctx = pageCtx;
        ctx.Record = record;
        ctx.RecordNumber = ++recordNumber;
        if (levels > 0) ctx.Group = &groupSpans[levels - 1][groupOf[levels - 1][i]];
        put(layout.Detail, ctx);
    }
    if (!records.empty())
        for (size_t level = levels; level-- > 0;) {
            BandContext<R> ctx = pageCtx;
            ctx.Group = &groupSpans[level][groupOf[level][records.size() - 1]];
            ctx.GroupNumber = static_cast<int>(groupOf[level][records.size() - 1]) + 1;
            ctx.Record = ctx.Group->back();
            ctx.RecordNumber = recordNumber;
            put(layout.Groups[level].Footer, ctx);
        }
    BandContext<R> summary = pageCtx;
    summary.RecordNumber = recordNumber;
    put(layout.Summary, summary);
    finishPage();
    return pageCount;
}

template <typename R>
Document BuildDocument(const ReportLayout<R>& layout, const std::vector<R>& records) {
    Document doc;
    doc.Title = layout.Title;
    doc.Setup = layout.Setup;
    EmitPages(layout, records, [&doc](Page&& page) { doc.Pages.push_back(std::move(page)); });
    return doc;
}

// The layout's pages as they are made, for outputs that write page by page. The layout is
// kept by the document; the records must outlive it.
template <typename R> PagedDocument Paged(ReportLayout<R> layout, const std::vector<R>& records) {
    PagedDocument doc;
    doc.Title = layout.Title;
    doc.Setup = layout.Setup;
    auto kept = std::make_shared<const ReportLayout<R>>(std::move(layout));
    doc.Emit = [kept, &records](const std::function<void(Page &&)>& sink) {
        return EmitPages(*kept, records, sink);
    };
    return doc;
}

}  // namespace ye::reports
