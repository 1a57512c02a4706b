#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers see of a SkinSlider: a slider whose value is its position. Qt asks the
// factory for every object it does not know; the factory answers for SkinSliders only.
QAccessibleInterface* SkinSliderAccessibleFactory(const QString& className, QObject* object);
