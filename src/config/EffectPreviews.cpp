/*
 * Plays the effect previews without threads. EffectGroupsPanel builds one EffectPreview and one
 * check box for each group, and a single timer calls Advance on every preview while the panel is
 * shown. Each preview alternates between its two scaled pictures, raising its transition's
 * progress by kStep each tick and holding the finished picture for kHoldFrames ticks before it
 * starts the group's next style. Groups and SetGroups read and write only the check boxes; the
 * previews take no part in them.
 */
#include "config/EffectPreviews.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "players/picture/EffectGroups.h"

namespace {

constexpr int kStep = 5;         // percent per frame
constexpr int kHoldFrames = 12;  // the finished picture stays this many frames
// Starting from zero progress, 20 steps of 5 percent at 40 ms each give a 0.8 s transition, and
// the hold adds 0.48 s.
constexpr int kFrameMs = 40;
constexpr int kColumns = 4;

const EffectGroup& GroupOf(int group) {
  // group must be a valid index into EffectGroupStyles.
  return EffectGroupStyles[static_cast<std::size_t>(group)];
}

}  // namespace

EffectPreview::EffectPreview(int group, QWidget* parent) : TTransitionView(parent), group_(group) {
  setFixedSize(kSize);
  SetBgMode(bmNone);
  SetColor(clBlack);
  SetCenter(true);
  SetStretch(true);
  SetProportional(true);
  SetThreaded(false);
  SetManual(true);
  SetStep(kStep);
}

void EffectPreview::SetPictures(const QImage& first, const QImage& second) {
  // Stops any running transition. Resetting nextPicture_ and pause_ makes the next Advance start
  // at once from the first picture, while styleIndex_ carries on through the group.
  StopTransition();
  pictures_ = {first.scaled(kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation),
               second.scaled(kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
  nextPicture_ = 0;
  pause_ = 0;
}

void EffectPreview::Advance() {
  // Until SetPictures has given pictures, ticks do nothing.
  if (pictures_[0].isNull()) return;
  if (!Running()) {
    if (pause_ > 0) {
      --pause_;
      return;
    }
    StartNext();
    return;
  }
  // Clamped at 100, so a step can never overshoot; the tick that reaches 100 also ends the
  // transition.
  SetProgress(std::min(Progress() + kStep, 100));
  ++frames_;
  if (Progress() < 100) return;
  StopTransition();
  // Later ticks count pause_ down while the finished picture stays, then StartNext runs.
  pause_ = kHoldFrames;
}

void EffectPreview::StartNext() {
  const EffectGroup& group = GroupOf(group_);
  SetStyle(group.styles[static_cast<std::size_t>(styleIndex_)]);
  // Wraps after the group's last style, so the styles repeat in order.
  styleIndex_ = (styleIndex_ + 1) % group.count;
  Picture().SetGraphic(pictures_[static_cast<std::size_t>(nextPicture_)]);
  // Flips between 0 and 1, so the two pictures take turns as the picture shown.
  nextPicture_ ^= 1;
  StartTransition();
  setToolTip(StyleName());
}

EffectGroupsPanel::EffectGroupsPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int g = 0; g < kEffectGroupCount; ++g) {
    auto* cell = new QVBoxLayout;
    auto* preview = new EffectPreview(g, this);
    const int count = GroupOf(g).count;
    // %n with count picks the singular or plural form, and %1 numbers the groups from 1 for the
    // user.
    auto* box = new QCheckBox(tr("Group %1 (%n effects)", nullptr, count).arg(g + 1), this);
    box->setObjectName(QString("group%1").arg(g));
    cell->addWidget(preview);
    cell->addWidget(box);
    // With four columns, index 5 lands in row 1, column 1.
    grid->addLayout(cell, g / kColumns, g % kColumns);
    previews_.push_back(preview);
    boxes_.push_back(box);
  }
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(tr("All"), this);
  auto* none = new QPushButton(tr("None"), this);
  connect(all, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(true);
  });
  connect(none, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(false);
  });
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addLayout(grid);
  layout->addStretch();
  frames_.setInterval(kFrameMs);
  connect(&frames_, &QTimer::timeout, this, [this] {
    for (EffectPreview* preview : previews_) preview->Advance();
  });
}

std::array<bool, show_format::kEffectGroupCount> EffectGroupsPanel::Groups() const {
  std::array<bool, show_format::kEffectGroupCount> groups{};
  // Reads the boxes by index, so boxes_ must hold a box for every group counted here.
  for (std::size_t g = 0; g < groups.size(); ++g) groups[g] = boxes_[g]->isChecked();
  return groups;
}

void EffectGroupsPanel::SetGroups(const std::array<bool, show_format::kEffectGroupCount>& groups) {
  for (std::size_t g = 0; g < groups.size(); ++g) boxes_[g]->setChecked(groups[g]);
}

void EffectGroupsPanel::SetPictures(const QImage& first, const QImage& second) {
  for (EffectPreview* preview : previews_) preview->SetPictures(first, second);
}

void EffectGroupsPanel::showEvent(QShowEvent* event) {
  // The timer runs only while the panel is visible, so hidden previews cost nothing.
  frames_.start();
  QWidget::showEvent(event);
}

void EffectGroupsPanel::hideEvent(QHideEvent* event) {
  frames_.stop();
  QWidget::hideEvent(event);
}
