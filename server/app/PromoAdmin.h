#pragma once

namespace cr::hub {

// `caseroll-hub promo add CODE AMOUNT QUANTITY [--days N]` and `caseroll-hub promo list`: the
// operator's way to make codes, on the store the hub uses. Returns the exit code.
int RunPromoAdmin(int argc, char** argv);

}  // namespace cr::hub
