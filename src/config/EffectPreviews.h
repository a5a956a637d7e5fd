#pragma once

#include <QCheckBox>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "showdata/ShowFormat.h"
#include "transition/TransitionView.h"

// A small transition view that plays one effect group's styles in turn between two pictures.
// Its owner drives it frame by frame with Advance, so that many previews share one timer and
// no thread.
class EffectPreview : public TTransitionView {
  Q_OBJECT

 public:
  static constexpr QSize kSize{112, 72};

  EffectPreview(int group, QWidget* parent = nullptr);

  void SetPictures(const QImage& first, const QImage& second);
  // Shows the next frame of the running transition, or starts the group's next style.
  void Advance();
  int Frames() const { return frames_; }

 private:
  void StartNext();

  int group_;
  std::array<QImage, 2> pictures_;
  int nextPicture_ = 0;
  int styleIndex_ = 0;
  int pause_ = 0;  // frames to hold the finished picture
  int frames_ = 0;
};

// The 30 effect groups, each a check box under its preview. The previews play while the panel
// is visible.
class EffectGroupsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit EffectGroupsPanel(QWidget* parent = nullptr);

  std::array<bool, show_format::kEffectGroupCount> Groups() const;
  void SetGroups(const std::array<bool, show_format::kEffectGroupCount>& groups);
  void SetPictures(const QImage& first, const QImage& second);
  EffectPreview* Preview(int group) const { return previews_[static_cast<std::size_t>(group)]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::vector<QCheckBox*> boxes_;
  std::vector<EffectPreview*> previews_;
  QTimer frames_;
};
