// The customer combo of the reports that filter orders by customer.
#pragma once

class QComboBox;

namespace mirelo {
class TDatabase;
}

namespace mirelo::report {

// Every customer of the orders under an empty first item, the chosen one
// kept when it is still there; a failing query leaves the combo as it is.
void RefillCustomerCombo(TDatabase& database, QComboBox* combo);

}  // namespace mirelo::report
