#pragma once
// The PTP Security page: the security parameter pointer, four keys with
// their IDs, which key protects each message type, two processing flags, and
// the buttons that make a key, copy one and save all four to a key file.
#include <array>
#include <cstddef>
#include <string>

#include "editor/PtpSecurityForm.h"
#include "editor/pages/EditorPage.h"

class wxCheckBox;
class wxChoice;
class wxMouseEvent;
class wxTextCtrl;

class PtpSecurityPage : public EditorPage {
 public:
  explicit PtpSecurityPage(PageHost& host) : EditorPage(host) {}

  void Build(PageRowBuilder& rows) override;
  void Load() override;
  PtpSecurityForm Read() const;

 private:
  std::function<void(wxKeyEvent&)> KeyUpHandler(int id) override;
  void SetKeyText(size_t key, const std::string& text);
  void OnKeyFieldKey(wxKeyEvent& event);
  void OnGenerateKey(wxMouseEvent& event);
  void OnCopyKeyToClipboard(wxMouseEvent& event);
  void OnSaveKeyFile(wxMouseEvent& event);

  // Keys by number less one.
  wxTextCtrl* securityParameterPointer = nullptr;
  std::array<wxTextCtrl*, 4> keyIds{};
  std::array<wxTextCtrl*, 4> keys{};
  std::array<krtModernButton*, 4> generate{};
  std::array<krtModernButton*, 4> copy{};
  std::array<wxChoice*, 8> messageTypes{};
  wxCheckBox* allowCorrectionChange = nullptr;
  wxCheckBox* discardNonCompliant = nullptr;
  size_t keyDigitsPerLine = 64;  // measured once the fields exist
};
