/*
 * Fills a TaxRuleScreen with the texts and rows of the shipping-tax question and runs it.
 * RunTaxRuleScreen draws it and stores the answer, A or B, in setting::kShippingTax.
 */
#include "editors/ShippingTax.h"

#include "editors/TaxRuleScreen.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = "SALES TAX & SHIPPING CHARGES";
constexpr std::string_view kExplanation1 =
    "In some places, SHIPPING charges are never included in Sales Tax";
constexpr std::string_view kExplanation2 =
    "calculations. In other places (like Canada) Shipping Charges ARE";
// Trailing blanks pad this line to the 64 characters of the first line, so centring gives all the
// explanation lines one left edge.
constexpr std::string_view kExplanation3 =
    "sometimes subject to Sales Tax charges.                         ";
constexpr std::string_view kExplanation4 =
    "This routine lets you set up 'QX.EXE' to work according to your ";
constexpr std::string_view kExplanation5 =
    "own local regulations governing this matter.                    ";
// One blank longer than option B's text ("NO" against "YES"), so both options centre to the same
// column.
constexpr std::string_view kOptionA = "A - NO SHIPPING TAX - NO Sales Tax On Shipping Charges ";
constexpr std::string_view kOptionB = "B - TAX ON SHIPPING - YES Sales Tax On Shipping Charges";

// Row 11 stays empty: the explanation runs 8-10, then 12-13.
constexpr TaxRuleScreen kShippingTaxScreen{
    .titleFrame = {2, 25, 4, 57},
    .mainFrame = {6, 5, 20, 77},
    .title = kTitle,
    .explanation = {{{8, kExplanation1},
                     {9, kExplanation2},
                     {10, kExplanation3},
                     {12, kExplanation4},
                     {13, kExplanation5}}},
    .options = {{{15, kOptionA}, {16, kOptionB}}},
    .promptRow = 18,
    .entry = setting::kShippingTax,
};

}  // namespace

// RunTaxRuleScreen does everything from kShippingTaxScreen.
void SetShippingTax(Program& program) { RunTaxRuleScreen(program, kShippingTaxScreen); }

}  // namespace cnf
