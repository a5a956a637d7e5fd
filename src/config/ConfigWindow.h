#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QSpinBox>

#include "config/Controls.h"
#include "config/EffectPreviews.h"
#include "config/ShowDocument.h"
#include "config/ShowRunner.h"
#include "config/Thumbnails.h"

// The configuration tool's window: edits one show, plays it in a pane or full screen, and makes
// it the screen saver. Its title is the one the player's configure mode looks for.
class ConfigWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "BrindlemoorBrindlemoor";

  explicit ConfigWindow(QWidget* parent = nullptr);

  // Each answers whether it succeeded; a failure is told in a message box.
  bool OpenShow(const QString& path);
  bool SaveShowAs(const QString& path);
  void AddItems(const QStringList& paths);
  void AddMusic(const QStringList& paths);
  void AddWebsite(const QString& address);

  // The show as the controls hold it now.
  ShowDocument CurrentDocument() const;
  QString ShowPath() const { return showPath_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* MakeItemsPage();
  QWidget* MakeMusicPage();
  QWidget* MakeSettingsPage();
  QWidget* MakePreviewSide();
  void MakeMenus();

  void Load(const ShowDocument& document);
  void AppendItems(const std::vector<ShowEntry>& entries);
  void UpdateKind();
  void UpdateEffectPictures();
  void Tell(const QString& text, bool warning = false);
  // The bytes the show would be saved as now; empty when it cannot be.
  std::vector<std::uint8_t> Encoded() const;
  // Asks whether to save changes not saved yet; false when the user cancels.
  bool ChangesSettled();

  void NewShow();
  void OpenByDialog();
  bool Save();
  bool SaveByDialog();
  void AddItemsByDialog();
  void AddFolderByDialog();
  void AddWebsiteByDialog();
  void AddMusicByDialog();
  void PlayPreview();
  void TryFullScreen();
  void MakeItTheScreenSaver();

  ShowDocument base_;  // the settings the controls do not show (the show's kind)
  QString showPath_;
  std::vector<std::uint8_t> saved_;  // Encoded() as last loaded or saved
  QLabel* kind_;
  EntryList* items_;
  EntryList* music_;
  QProgressBar* thumbnailProgress_;
  QComboBox* fitMode_;
  QSpinBox* seconds_;
  QCheckBox* randomOrder_;
  QCheckBox* randomMusic_;
  QCheckBox* exitOnMove_;
  QCheckBox* exitOnClick_;
  QCheckBox* exitOnKey_;
  QCheckBox* closeButton_;
  QCheckBox* shutdown_;
  QSpinBox* shutdownMinutes_;
  ColourButton* background_;
  QCheckBox* muteFlash_;
  QCheckBox* absolutePaths_;
  QLineEdit* previewText_;
  EffectGroupsPanel* groups_;
  QWidget* pane_;
  Thumbnails* thumbnails_;
  ShowRunner* runner_;
};
