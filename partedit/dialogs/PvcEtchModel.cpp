/*
 * Keeps the shown diameter apart from the copied record: Values().Diameter does not follow edits
 * to it, and Result alone converts them back.
 */
#include "partedit/dialogs/PvcEtchModel.h"

namespace tarnex::partedit {

CPvcEtchModel::CPvcEtchModel(const CPvcEtchValues& values, bool metric)
    : values_(values), metric_(metric), shownDiameter_(double(values.Diameter) * (metric ? 25.4 : 1.0))
{}

CPvcEtchValues CPvcEtchModel::Result() const
{
    CPvcEtchValues result = values_;
    result.Diameter = float(shownDiameter_ / (metric_ ? 25.4 : 1.0));
    return result;
}

} // namespace tarnex::partedit
