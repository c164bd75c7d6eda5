/*
 * Answers questions about the page model: the paper size and printable area of a page setup,
 * lookups of a page's placed texts by name or by region, and the gathering of a paged document's
 * emitted pages into one in-memory document.
 */
#include "reports/page_model.h"

#include <algorithm>

namespace ye::reports {

QSizeF PageSetup::SizeMm() const {
    const QSizeF portrait = Paper == PaperKind::A4 ? QSizeF(210.0, 297.0) : QSizeF(215.9, 279.4);
    return Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::PrintableMm() const {
    const QSizeF size = SizeMm();
    // Example: A4 portrait with the default 10 mm margins gives a 190 x 277 rect at (10, 10).
    return QRectF(MarginLeft, MarginTop, size.width() - MarginLeft - MarginRight,
                  size.height() - MarginTop - MarginBottom);
}

const TextItem* Page::Find(const QString& name) const {
    for (const TextItem& t : Texts)
        if (t.Name == name) return &t;
    return nullptr;
}

QString Page::TextOf(const QString& name) const {
    const TextItem* t = Find(name);
    return t ? t->Text : QString();
}

std::vector<const TextItem*> Page::TextsIn(const QRectF& rectMm) const {
    std::vector<const TextItem*> out;
    for (const TextItem& t : Texts)
        if (rectMm.contains(t.Rect.center())) out.push_back(&t);
    // Only the box centre decides, so a text that straddles the rect's edge counts when its centre
    // is inside. stable_sort keeps placement order for items with equal tops and lefts.
    std::stable_sort(out.begin(), out.end(), [](const TextItem* a, const TextItem* b) {
        if (a->Rect.top() != b->Rect.top()) return a->Rect.top() < b->Rect.top();
        return a->Rect.left() < b->Rect.left();
    });
    return out;
}

QStringList Page::AllTexts() const {
    QStringList out;
    for (const TextItem& t : Texts)
        if (!t.Text.isEmpty()) out << t.Text;
    return out;
}

Document PagedDocument::Collect() const {
    Document doc;
    doc.Title = Title;
    doc.Setup = Setup;
    if (Emit) Emit([&doc](Page&& page) { doc.Pages.push_back(std::move(page)); });
    return doc;
}

}  // namespace ye::reports
