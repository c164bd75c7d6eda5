/*
 * Reads the payroll's nationality codes (CODE rows of category NAT) and the IRAS_NAT_2007 list,
 * and stores each code's IRAS mapping in CODE.N1CLAIM, either one at a time or by filling the
 * empty ones from IR8ACODE in one UPDATE.
 */
#include "setup/nationality.h"

#include "data/query.h"

#include <QSet>

namespace ye {

std::vector<NationalityRow> NationalityRows(Connection& c) {
    std::vector<NationalityRow> out;
    for (const Row& r : SelectRows(
             c, QStringLiteral("SELECT CODE, CATEGORY, N1CLAIM, %1 FROM CODE WHERE CATEGORY = "
                               "'NAT' ORDER BY CATEGORY, CODE")
                    .arg(QuoteName("DESC"))))
        out.push_back({r.Text("CODE"), r.Text("DESC"), r.Text("N1CLAIM")});
    return out;
}

std::vector<IrasNationality> IrasNationalityList(Connection& c) {
    std::vector<IrasNationality> out;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT * FROM IRAS_NAT_2007 ORDER BY COUNTRY")))
        out.push_back({r.Text("IRAS_NAT_CODE"), r.Text("NATIONALITY"), r.Text("COUNTRY")});
    return out;
}

int AutoFillNationalityCodes(Connection& c, Prompter& prompter) {
    int filled = 0;
    try {
        Transaction t(c);
        // MIN picks the lowest IR8ACODE.CODE when several rows share a nationality; the EXISTS
        // test leaves codes with no such row untouched instead of setting them to NULL.
        filled = Execute(
            c,
            QStringLiteral(
                "UPDATE CODE SET N1CLAIM = (SELECT MIN(IR8ACODE.CODE) FROM IR8ACODE WHERE "
                "IR8ACODE.NATIONAL_CODE = CODE.CODE AND COALESCE(IR8ACODE.CODE, '') <> '') "
                "WHERE CATEGORY = 'NAT' AND COALESCE(N1CLAIM, '') = '' AND EXISTS (SELECT 1 FROM "
                "IR8ACODE WHERE IR8ACODE.NATIONAL_CODE = CODE.CODE AND COALESCE(IR8ACODE.CODE, '') "
                "<> '')"));
        t.Commit();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
    }
    return filled;
}

QString SaveNationalityMapping(Connection& c, const QString& natCode, const QString& irasCode) {
    const QString wanted = irasCode.trimmed();
    QString stored;
    if (!wanted.isEmpty()) {
        const Row r = SelectOne(
            c, QStringLiteral("SELECT IRAS_NAT_CODE FROM IRAS_NAT_2007 WHERE IRAS_NAT_CODE = :C"),
            {{"C", wanted}});
        // An IRAS code not in the list leaves stored empty, so the mapping is cleared.
        if (!r.IsEmpty()) stored = wanted;
    }
    Execute(c,
            QStringLiteral("UPDATE CODE SET N1CLAIM = :N WHERE CATEGORY = 'NAT' AND CODE = :CODE"),
            {{"N", stored}, {"CODE", natCode}});
    return stored;
}

}  // namespace ye
