/*
 * Looks up the four images a resource name maps to and hands each one to the button's matching
 * setter.
 */
#include "wx/krtButtonImages.h"

#include "graphics/KRTImages.h"
#include "wx/krtModernButton.h"

void KRTSetButtonImages(krtModernButton& button, const wxString& name) {
  const KRTButtonImages images = KRTGetButtonImages(name);
  button.SetPressedBitmap(images.pressed);
  button.SetBitmap(images.normal);
  button.SetDisabledBitmap(images.disabled);
  button.SetHoverBitmap(images.hover);
}
