#pragma once
// The list views the benchmarks time, filtered as the windows filter them,
// with the default private pattern and 10.* as a second one.
#include "analyzer/browse/ViewConditions.h"
#include <vector>

namespace quilvo::bench {

struct View {
    const char *name;
    SqlCondition filter;
};

inline std::vector<View> ListViews()
{
    ViewConditionInputs inputs;
    inputs.privateAddressList[0] = QStringLiteral("192.168.*");
    inputs.privateAddressList[1] = QStringLiteral("10.*");
    ViewConditionInputs normal = inputs;
    normal.filter = AccessFilter::NormalOnly;
    return {{"all", {}},
            {"private", BuildKindCondition(ViewKind::PrivateAddresses, inputs).condition},
            {"global", BuildKindCondition(ViewKind::GlobalAddresses, inputs).condition},
            {"errors", BuildKindCondition(ViewKind::AccessErrors, inputs).condition},
            {"all, normal", BuildKindCondition(ViewKind::AllAddresses, normal).condition}};
}

} // namespace quilvo::bench
