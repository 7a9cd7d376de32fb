#include "shell/FieldGroups.h"

#include <array>

namespace vora {

namespace {

struct SelectorRow {
    QStringList chosen;
    QStringList grey;
};

const std::array<SelectorRow, 14> kSelectors{{
    {{"CPO1"}, {}},
    {{"CPO2"}, {"CPO3", "CPO4"}},
    {{"CPO2", "CPO3"}, {}},
    {{"CPO1", "CPO2", "CPO3", "CPO4", "CPO5"}, {}},
    {{"CPO2", "CPO4"}, {}},
    {{"CPO2"}, {"CPO4"}},
    {{"CPO5"}, {}},
    {{"CPO3", "CPO4"}, {}},
    {{"CPO4"}, {}},
    {{"CPO1", "CPO2", "CPO3", "CPO6", "CPO7"}, {}},
    {{"CPO2"}, {"CPO3"}},
    {{"CPO1", "CPO4"}, {}},
    {{"CPO1", "CPO2", "CPO6", "CPO7"}, {}},
    {{"CPO1", "CPO6"}, {}},
}};

constexpr int kEveryCpTagSelector = 15;

} // namespace

bool FieldGroup::takesChosenColour(const QString& tag) const {
    return everyCpTag ? tag.startsWith(QLatin1String("CP")) : chosenTags.contains(tag);
}

FieldGroup fieldGroup(int selector) {
    FieldGroup group;
    if (selector == kEveryCpTagSelector) {
        group.everyCpTag = true;
    } else if (selector >= 1 && selector <= int(kSelectors.size())) {
        group.chosenTags = kSelectors[selector - 1].chosen;
        group.greyTags = kSelectors[selector - 1].grey;
    }
    return group;
}

QColor greyFieldColour() {
    return QColor(192, 192, 192);
}

QColor whiteFieldColour() {
    return QColor(Qt::white);
}

QColor fieldColour(ColourChoice choice, const QString& editMode) {
    switch (choice) {
    case ColourChoice::White:
        return whiteFieldColour();
    case ColourChoice::Grey:
        return greyFieldColour();
    case ColourChoice::ByMode:
        break;
    }
    return editMode == QLatin1String("GRID") ? greyFieldColour() : whiteFieldColour();
}

} // namespace vora
