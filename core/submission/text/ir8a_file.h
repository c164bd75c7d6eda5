#pragma once
// The IR8A file of the Income Tax Format: a header record describing the payer, one detail
// record per employee with an IR8A record, and a trailer record with the count and the money
// totals. Every record is 1200 characters, upper case, ended by CR LF. The writer takes
// prepared rows (submission/text/submission_data.h reads them) and writes bytes.

#include "ir8a/ir8a_record.h"
#include "submission/output_file.h"
#include "submission/text/validation_log.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QDate>
#include <optional>
#include <string>
#include <vector>

namespace ye::submission {

inline constexpr int Ir8aRecordLength = 1200;
inline constexpr int MaxSubmissionEmployees = 9999;

// The employer particulars of a file header.
struct PayerParticulars {
    QString CompanyType;         // IR8APARA.COMPANY_TYPE
    QString PayerIdType;         // IR8APARA.PAYER_ID
    QString RegistrationNumber;  // CO_REG of the payer, normalised (PayerRegistrationNumber)
    QString AuthorisedPerson;
    QString Designation;
    QString CompanyName;  // COMPANY of the payer (PayerCompanyName)
    QString Telephone;    // PAYPARA1.CTEL_NO
    QString Email;        // IR8APARA.EMAIL_ADDR
};

// The year's parameters the detail records use (IR8APARA of the income year).
struct YearParameters {
    QString IncomeTax;    // "T": the employer bears the tax of employees without their own choice
    QString CommPeriod1;  // "YYYYMM"
    QString CommPeriod2;  // "YYYYMM"
    QString CommPayment;
    QDate BonusDeclared;            // 1998_BONUS_DECLARED
    QDate SupplementBonusDeclared;  // 1997_BONUS_DECLARED, the supplement's bonus declaration
    QDate DirectorApproval;
};

// One employee of the submission employee query with what his rows look up.
struct SubmissionEmployee {
    QString EmpNo, Name, NewIc, IncomeTaxAcNo, EmpPassAcNo, PassportNo;
    QString Addr1, Addr2, Addr3, PostalCode, IsEaOld;
    QString FundLevy, Category, NationalCode, Sex, BankId, Occupation;
    QDate Dob, HiredDate, TerminationDate, PrApproveDate;
    std::optional<QDate> LinkedHireDate;  // HIRED_DATE of the EMPMERGE row that receives him
    bool NationalityFound = false;        // a CODE row ("NAT", NATIONAL_CODE) exists
    QString NationalityIrasCode;          // its N1CLAIM
    QString OccupationDescription;        // DESC of the CODE row ("OCU", occupation)
};

// The employee's Appendix 8A main row (IRDX8A, REC_ID "O"); a missing row reads as zero
// amounts, empty texts and dates that are not set.
struct Appendix8aMain {
    bool Exists = false;
    Money LifeInsurance, ExemptIncome, IncBorneEr, IncBorneEe, Accrued1, Accrued2, FundPaidEmployer;
    Money OverseaContEe;
    QString S45, IncomeTax, RetrenchApproved, ExemptInd, RetireName;
    QDate RetrenchApprDate;
};

struct Ir8aEmployee {
    SubmissionEmployee Employee;
    std::optional<ir8a::Ir8arRecord> Main;  // the IR8AR row of TYPE "C"
    Appendix8aMain Appendix;
    bool RefundWithInterest = false;  // an IRREFUND row of the year with all four amounts non-zero
};

struct Ir8aFileInput {
    int IncomeYear = 2014;
    QString BatchIndicator = QStringLiteral("O");  // "O" original, "A" amendment
    QDate BatchDate;                               // today
    PayerParticulars Payer;
    YearParameters Year;
    std::vector<Ir8aEmployee> Employees;  // in EMP_NO order
    // The IR8A supplement: the same layout for the supplementary records (Main is the IR8AR
    // row of TYPE "L"), reported against the year before the income year, with its own
    // checks and several fields zero or fixed.
    bool Supplement = false;
};

// The whole-dollar values of the detail records, as written, added up for the trailer.
struct Ir8aTotals {
    int Count = 0;
    Money Amount, Salary, Bonus, DirectorFee, Others, ExemptIncome, TaxBorneByEmployer,
        TaxBorneByEmployee;
    Money Donation, Cpf, Insurance, Mbf;
};

// The records with CR LF. The detail adds its amounts to totals and counts the record.
std::string Ir8aHeaderRecord(const Ir8aFileInput& input, MessageLog& log);
std::string Ir8aDetailRecord(const Ir8aFileInput& input, const Ir8aEmployee& employee,
                             MessageLog& log, Ir8aTotals& totals);
std::string Ir8aTrailerRecord(const Ir8aTotals& totals, MessageLog& log);

enum class WriteOutcome {
    Written,           // header, every detail and the trailer
    Cancelled,         // the user stopped the loop: header, the details until then and the trailer
    TooManyEmployees,  // more than 9999 employees: nothing written (the message was shown)
    RecordMissing      // an employee of the run has no IR8AR record any more: stopped (shown)
};

struct WriteResult {
    WriteOutcome Outcome = WriteOutcome::Written;
    int Count = 0;  // detail records written
};

// Writes the whole file to out and closes it. Per employee: a progress step (false ends the
// loop as cancelled), "IR8A Process Employee " + EMP_NO; an employee without IR8A record is
// skipped after an information box. Throws FileWriteError.
WriteResult WriteIr8aFile(OutputFile& out, const QString& fileName, const Ir8aFileInput& input,
                          MessageLog& log, Prompter& prompter, Progress& progress);
// The IR8A supplement file: the same writer for an input of supplementary records
// (input.Supplement set); employees without one are skipped without a box.
WriteResult WriteSupplementFile(OutputFile& out, const QString& fileName,
                                const Ir8aFileInput& input, MessageLog& log, Prompter& prompter,
                                Progress& progress);

}  // namespace ye::submission
