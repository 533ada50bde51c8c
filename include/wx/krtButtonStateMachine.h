#pragma once
// The states of krtModernButton: idle, hover, pressed and disabled, each with
// its image. The button feeds its mouse and timer events in and applies each
// Step; tests drive the same machine with stand-in images.
//
// Image needs IsOk() (it holds pixels) and IsSameAs() (it shares its pixel
// data with another image), as wxBitmap has.
template <class Image>
class krtButtonStateMachine {
 public:
  struct Step {
    const Image* show = nullptr;  // the image to draw now; null: the screen stays as it is
    bool startTimer = false;      // start the hover timer unless it runs
    bool stopTimer = false;
    bool passOn = false;          // Skip the event; otherwise it is consumed
  };

  explicit krtButtonStateMachine(const Image& normal) : normalImage(normal) {}

  const Image& Current() const { return currentImage; }
  const Image& Normal() const { return normalImage; }
  bool IsEnabled() const { return isEnabled; }
  // A release while disabled reaches no handler at all.
  bool DropsRelease() const { return !isEnabled; }

  void SetHoverImage(const Image& image) { hoverImage = image; }
  void SetPressedImage(const Image& image) { pressedImage = image; }
  void SetDisabledImage(const Image& image) { disabledImage = image; }

  // A new normal image is shown at once and enables the button.
  Step SetNormalImage(const Image& image) {
    normalImage = image;
    Step step = Show(normalImage);
    isEnabled = true;
    return step;
  }

  Step Enable(bool enable) {
    if (enable == isEnabled) return Step();
    isEnabled = enable;
    return Show(enable ? normalImage : disabledImage);
  }

  Step LeftDown() {
    if (!isEnabled) return Step();
    Step step = pressedImage.IsOk() ? Show(pressedImage) : Step();
    isPressed = true;
    step.passOn = true;
    return step;
  }

  Step LeftUp() {
    if (!isEnabled) return Step();
    Step step = hoverImage.IsOk() ? Show(hoverImage) : Show(normalImage);
    step.startTimer = hoverImage.IsOk();
    isPressed = false;
    step.passOn = true;
    return step;
  }

  Step Motion() {
    if (!isEnabled) return Step();
    Step step;
    if (!isPressed && hoverImage.IsOk() && !currentImage.IsSameAs(hoverImage)) {
      step = Show(hoverImage);
      step.startTimer = true;
    }
    step.passOn = true;
    return step;
  }

  // A tick of the hover timer; cursorInside from krtPointInButtonArea.
  Step Tick(bool cursorInside) {
    Step step;
    if (!cursorInside) {
      isPressed = false;
      if (isEnabled && !currentImage.IsSameAs(normalImage)) step = Show(normalImage);
      step.stopTimer = true;
    }
    step.passOn = true;
    return step;
  }

 private:
  // Its tests read whether the left button is down on it.
  friend class KitTestAccess;

  Step Show(const Image& image) {
    currentImage = image;
    Step step;
    step.show = &currentImage;
    return step;
  }

  bool isPressed = false;
  bool isEnabled = true;
  Image currentImage;
  Image normalImage;
  Image hoverImage;
  Image pressedImage;
  Image disabledImage;
};
