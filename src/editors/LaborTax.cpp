/*
 * Describes the labor-tax screen purely as constant data and hands it to RunTaxRuleScreen. That
 * function does the drawing and takes the choice for the entry setting::kLaborTax.
 */
#include "editors/LaborTax.h"

#include "editors/TaxRuleScreen.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = "SALES TAX & LABOR CHARGES";
constexpr std::string_view kExplanation1 =
    "In some States, LABOR CHARGES are never included in Sales Tax ";
constexpr std::string_view kExplanation2 =
    "calculations. In other States, Labor Charges ARE taxable SOME ";
constexpr std::string_view kExplanation3 =
    "of the time and in still other States Labor Charges are always";
constexpr std::string_view kExplanation4 =
    "subject to Sales Tax. This routine lets you set up 'QX.EXE' to";
constexpr std::string_view kExplanation5 =
    "work according to your own State's regulations in this matter.";
constexpr std::string_view kOptionA =
    "A - NO LABOR TAX - Never Charge Sales Tax On Labor Charges    ";
constexpr std::string_view kOptionB =
    "B - TAX ON LABOR - Charge Tax On Labor When Account Is Taxable";

// The rows nest inside the main frame, which runs from row 6 to row 20. The explanation takes rows
// 8 to 12, the options rows 14 and 15, and the prompt row 17. The title frame spans rows 2 to 4
// and columns 25 to 55.
constexpr TaxRuleScreen kLaborTaxScreen{
    .titleFrame = {2, 25, 4, 55},
    .mainFrame = {6, 7, 20, 75},
    .title = kTitle,
    .explanation = {{{8, kExplanation1},
                     {9, kExplanation2},
                     {10, kExplanation3},
                     {11, kExplanation4},
                     {12, kExplanation5}}},
    .options = {{{14, kOptionA}, {15, kOptionB}}},
    .promptRow = 17,
    .entry = setting::kLaborTax,
};

}  // namespace

void SetLaborTax(Program& program) { RunTaxRuleScreen(program, kLaborTaxScreen); }

}  // namespace cnf
