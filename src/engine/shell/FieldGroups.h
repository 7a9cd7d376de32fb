#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace vora {

// The fields of the list sheets carry tags "CPO1" to "CPO7"; a group selector names the tags
// that take a chosen background and those that stay grey whatever the choice.
struct FieldGroup {
    QStringList chosenTags;
    QStringList greyTags;
    bool everyCpTag = false; // every tag beginning with "CP" takes the chosen colour

    bool takesChosenColour(const QString& tag) const;
    bool staysGrey(const QString& tag) const { return greyTags.contains(tag); }
};

// The group of a selector 1 to 15 (`Cor_Campos`); an empty group for any other selector.
FieldGroup fieldGroup(int selector);

// The colour choices of `Cor_Campos`.
enum class ColourChoice { ByMode = 1, White = 2, Grey = 3 };

QColor greyFieldColour(); // RGB 192, 192, 192
QColor whiteFieldColour();
// The background of a choice; by mode it is grey in the browsing mode "GRID" and white while
// a row is added or changed.
QColor fieldColour(ColourChoice choice, const QString& editMode);

} // namespace vora
