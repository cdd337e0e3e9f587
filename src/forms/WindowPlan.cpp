#include "forms/WindowPlan.h"

#include "forms/TabOrder.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace forms {

namespace {

// The index of the control named name among the first count of layout.
int indexOf(const WindowLayout& layout, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(layout.controls[i].name, name) == 0) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

WindowPlan planWindow(const WindowLayout& layout) {
    WindowPlan plan;
    plan.layout = &layout;
    plan.controls.reserve(layout.controlCount);
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        const Control& row = layout.controls[i];
        PlannedControl planned;
        planned.row = &row;
        planned.kind = row.controlClass;
        planned.name = row.name;
        if (std::strcmp(row.parent, layout.name) != 0) {
            planned.parent = indexOf(layout, i, row.parent);
            if (planned.parent < 0) {
                throw std::logic_error(std::string("no parent ") + row.parent + " before " +
                                       row.name);
            }
        }
        planned.bounds = row.bounds;
        planned.caption = row.caption;
        planned.font = row.font;
        planned.hint = row.hint;
        planned.cursor = row.cursor;
        planned.accessibleName = row.accessibleName;
        planned.accessibleDescription = row.accessibleDescription;
        planned.role = roleOf(row);
        if (row.dirList) {
            planned.dirList = indexOf(layout, layout.controlCount, row.dirList);
            if (planned.dirList < 0) {
                throw std::logic_error(std::string("no directory list ") + row.dirList + " for " +
                                       row.name);
            }
        }
        if (row.event != Event::None && row.handler) {
            planned.event = row.event;
            planned.handler = row.handler;
        }
        plan.controls.push_back(planned);
    }
    plan.tabChain = tabChain(layout);
    for (std::size_t position = 0; position < plan.tabChain.size(); ++position) {
        plan.controls[plan.tabChain[position]].tabPosition = int(position);
    }
    return plan;
}

} // namespace forms
