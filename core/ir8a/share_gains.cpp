/*
 * Maps APPD8B TYPE codes to window sections, computes a share row's gains for its section, and
 * stores the row. SaveShareRecord runs ComputeShareGains on a copy and writes that copy in one
 * transaction. It copies the result back to the caller only after the commit, so a refusal or a
 * thrown DbError leaves the caller's record as it was. Every gain passes through TruncText2.
 */
#include "ir8a/share_gains.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "util/number.h"

#include <cmath>

namespace ye::ir8a {

std::optional<ShareSection> ShareSectionOfType(const QString& type) {
    if (type == QLatin1String("A_ESOP")) return ShareSection::EmployeeStockOption;
    if (type == QLatin1String("B_EESOP")) return ShareSection::EnterpriseEmployee;
    if (type == QLatin1String("C_CSOP")) return ShareSection::CompanyStockOption;
    if (type == QLatin1String("D_ERIS")) return ShareSection::StartUps;
    if (type == QLatin1String("REM")) return ShareSection::Remark;
    return std::nullopt;
}

Money TruncText2(double x) {
    if (!std::isfinite(x) || x == 0) return {};
    // Below a cent nothing is left after the cut.
    if (std::fabs(x) < 0.01) return {};
    // The text gets 15 significant digits: 1265.4299999999998 has exponent 3, so 11 decimals give
    // "1265.43000000000", which is then cut to "1265.43".
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    const int decimals = exponent >= 14 ? 0 : 14 - exponent;
    const QString text = QString::number(x, 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // point + 3 keeps the point and two digits; with 0 decimals there is no point and the whole
    // text is kept.
    const QString cut = point < 0 ? text : text.left(point + 3);
    // Text that Money cannot parse yields zero.
    return Money::Parse(cut).value_or(Money());
}

QString ComputeShareGains(ShareRecord& r, ShareSection section) {
    if (r.Shares != 0 && r.ShareType.trimmed().isEmpty())
        return QStringLiteral("Invalid Blank Share Type!");
    // The prices are rounded before any gain is computed, so the gains are derived from the same
    // prices that are stored.
    r.Price = RoundDecimals(5, r.Price);
    r.AtGrant = RoundDecimals(5, r.AtGrant);
    r.AtExercise = RoundDecimals(5, r.AtExercise);
    // Remark rows stop here, with their gain fields left as they came in.
    if (section == ShareSection::Remark) return {};
    // For ESOP the whole gain is not qualifying: exercise 2.5, price 1.2 and 1000 shares give
    // 1300.00 in both GROSS_NQTE and GROSS_SOG.
    if (section == ShareSection::EmployeeStockOption) {
        r.GrossNotQualifying = TruncText2((r.AtExercise - r.Price) * r.Shares);
        r.Gross = r.GrossNotQualifying;
        return {};
    }
    // The other sections split the gain: grant to exercise goes to the section column, and price
    // to grant goes to GROSS_NQTE. Price 1, grant 1.5, exercise 2 and 100 shares give 50.00 +
    // 50.00 = Gross 100.00.
    const Money sectionGain = TruncText2((r.AtExercise - r.AtGrant) * r.Shares);
    if (section == ShareSection::EnterpriseEmployee) r.Eesop = sectionGain;
    if (section == ShareSection::CompanyStockOption) r.Csop = sectionGain;
    if (section == ShareSection::StartUps) r.Eris = sectionGain;
    r.GrossNotQualifying = TruncText2((r.AtGrant - r.Price) * r.Shares);
    r.Gross = (r.GrossNotQualifying + sectionGain).RoundDecimals(2);
    return {};
}

bool SaveShareRecord(Connection& c, Prompter& prompter, ShareRecord& r, ShareSection section) {
    // Working on a copy keeps r untouched when the row is refused or the write throws.
    ShareRecord computed = r;
    const QString refusal = ComputeShareGains(computed, section);
    if (!refusal.isEmpty()) {
        prompter.Error(refusal);
        return false;
    }
    const QVariantMap values{{"EMP_NO", computed.EmpNo},
                             {"YEAR", computed.Year},
                             {"GRPID", computed.GroupId},
                             {"TYPE", computed.Type},
                             {"RCB_NO", computed.RcbNo},
                             {"COMPY_NAME", computed.CompanyName},
                             {"SHARE_TYPE", computed.ShareType},
                             {"DATE_SOG", computed.Granted},
                             {"DATE_ESO", computed.Exercised},
                             {"PRICE_SO", computed.Price},
                             {"MKT_VAL_SOG", computed.AtGrant},
                             {"MKT_VAL_ESO", computed.AtExercise},
                             {"NUM_SHARE_ACQ", computed.Shares},
                             {"EESOP", QVariant::fromValue(computed.Eesop)},
                             {"CSOP", QVariant::fromValue(computed.Csop)},
                             {"ERIS", computed.Eris.ToDouble()},
                             {"GROSS_NQTE", QVariant::fromValue(computed.GrossNotQualifying)},
                             {"GROSS_SOG", QVariant::fromValue(computed.Gross)},
                             {"REMARK1", computed.Remark1},
                             {"REMARK2", computed.Remark2}};
    Transaction t(c);
    if (computed.IncNo) {
        UpdateRows(c, QStringLiteral("APPD8B"), values, {{"INC_NO", *computed.IncNo}});
    } else {
        InsertRow(c, QStringLiteral("APPD8B"), values);
        // The new INC_NO is read back as the largest one for the same employee, year, group and
        // type, inside the same transaction as the insert.
        const Row last =
            SelectOne(c,
                      QStringLiteral("SELECT MAX(INC_NO) AS N FROM APPD8B WHERE EMP_NO = :E AND "
                                     "YEAR = :Y AND GRPID = :G AND TYPE = :T"),
                      {{"E", computed.EmpNo},
                       {"Y", computed.Year},
                       {"G", computed.GroupId},
                       {"T", computed.Type}});
        computed.IncNo = last.Int("N");
    }
    t.Commit();
    r = computed;
    return true;
}

}  // namespace ye::ir8a
