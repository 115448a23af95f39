/*
 * Scrolls a row of pages sideways and brings one to the centre after each drag. A drag moves the
 * content and records timed samples; its release turns them into a speed, picks a page and hands
 * it to GoToPage, which starts the easing that Update carries out. Layout places the pages and,
 * unless a drag or easing owns the content's x, centres the current page. PagePosition links page
 * numbers to content x, and the release code inverts it.
 */
#include "engine/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr double kVelocityWindow = 0.1;  // seconds of drag that say how fast the finger went
constexpr float kOverscroll = 1.0f / 3.0f;

bool IsPage(const Node& node) { return node.ActiveSelf() && node.GetComponent<RectTransform>() != nullptr; }

}  // namespace

PagedScrollView::PagedScrollView() {
  SetVertical(false);
  SetInertia(false);
}

float PagedScrollView::PageWidth() const {
  if (pageWidth_ > 0.0f) return pageWidth_;
  // At least 1, because the release code divides by this width.
  return std::max(RectTransform::Ensure(node()).Rect().Size().x, 1.0f);
}

void PagedScrollView::SetPageWidth(float width) {
  pageWidth_ = width;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

int PagedScrollView::PageCount() const {
  const RectTransform* content = content_.Get();
  if (content == nullptr) return 0;
  int count = 0;
  for (const auto& child : content->node().Children()) count += IsPage(*child) ? 1 : 0;
  return count;
}

float PagedScrollView::PagePosition(int page) const {
  const float view = RectTransform::Ensure(node()).Rect().Size().x;
  // Content x falls as pages advance. With a window of 400 and pages 300 apart, page 1 has its
  // centre at 450 in the content, so x is 200 - 450 = -250.
  return view * 0.5f - (static_cast<float>(page) + 0.5f) * PageWidth();
}

void PagedScrollView::SetCurrent(int page) {
  // Easing back to the same page after a short drag tells listeners nothing.
  if (page == currentPage_) return;
  currentPage_ = page;
  onPageChanged_.Emit(page);
}

void PagedScrollView::SetContentX(float x) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

void PagedScrollView::GoToPage(int page, bool animated) {
  const int count = PageCount();
  if (count == 0) {
    LogLine() << "UI: paged scroll view '" << node().Name() << "' has no pages to go to (page " << page << ")";
    return;
  }
  if (page < 0 || page >= count) {
    const int nearest = std::clamp(page, 0, count - 1);
    LogLine() << "UI: page " << page << " of '" << node().Name() << "' is out of range (" << count
              << " pages); going to page " << nearest;
    page = nearest;
  }
  // Listeners hear the page before the content starts to move.
  SetCurrent(page);
  if (animated && snapDuration_ > 0.0f && content_.Get() != nullptr) {
    snapping_ = true;
    snapFrom_ = ContentPosition().x;
    snapTime_ = 0.0f;
  } else {
    snapping_ = false;
    SetContentX(PagePosition(currentPage_));
  }
}

void PagedScrollView::OnBeginDrag(const PointerEvent& event) {
  ScrollView::OnBeginDrag(event);
  // The finger takes over from an easing in progress, which would otherwise also set the content's
  // x.
  snapping_ = false;
  dragStartPage_ = currentPage_;
  samples_.clear();
  // Dated one frame back, so that the movement of the first drag frame has a time span to be
  // measured over.
  samples_.emplace_back(event.time - FrameSeconds(), ContentPosition().x);
}

void PagedScrollView::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  float x = DraggedPosition(event).x;
  const int count = PageCount();
  const float first = PagePosition(0);
  const float last = PagePosition(std::max(count - 1, 0));
  // Past the first page means a larger x. With the first page at 50, a drag to 80 shows 50 + 30 /
  // 3 = 60.
  if (x > first) x = first + (x - first) * kOverscroll;
  if (x < last) x = last + (x - last) * kOverscroll;
  SetContentX(x);
  // Keeping one sample older than the window lets the speed cover its full length even when
  // samples are sparse.
  samples_.emplace_back(event.time, x);
  // Keep the window, and the one sample just before it.
  while (samples_.size() > 2 && samples_[1].first < event.time - kVelocityWindow) samples_.pop_front();
}

void PagedScrollView::OnEndDrag(const PointerEvent& event) {
  if (!dragging_) return;
  ScrollView::OnEndDrag(event);
  velocity_ = glm::vec2(0.0f);
  const float x = ContentPosition().x;
  // A sample at release time counts a pause before lifting, so a finger that stopped first reads
  // as slow.
  samples_.emplace_back(event.time, x);
  while (samples_.size() > 2 && samples_[1].first < event.time - kVelocityWindow) samples_.pop_front();
  float speed = 0.0f;
  // Equal times would divide by zero; the speed then stays 0 and the nearest page wins.
  if (samples_.size() >= 2 && samples_.back().first > samples_.front().first) {
    speed = static_cast<float>((samples_.back().second - samples_.front().second) /
                               (samples_.back().first - samples_.front().first));
  }
  samples_.clear();

  const int count = PageCount();
  if (count == 0) return;
  const float width = PageWidth();
  const float view = RectTransform::Ensure(node()).Rect().Size().x;
  // The inverse of PagePosition: x = -250 with window 400 and width 300 gives 450 / 300 - 0.5 = 1.
  int target = static_cast<int>(std::lround((view * 0.5f - x) / width - 0.5f));
  if (std::fabs(speed) >= swipeVelocity_) {
    // Content moving left brings the next page in.
    const int direction = speed < 0.0f ? 1 : -1;
    const int swiped = dragStartPage_ + direction;
    // A swipe moves at least one page from where the drag began, but never pulls back a longer
    // drag: from page 1 to nearest page 3, max(3, 2) keeps 3.
    target = direction > 0 ? std::max(target, swiped) : std::min(target, swiped);
  }
  // Clamped here, so a swipe beyond either end eases back without GoToPage logging it.
  GoToPage(std::clamp(target, 0, count - 1), true);
}

void PagedScrollView::LayOutChildren(RectTransform& self) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  // Uses the rect placed in this layout pass.
  const float width = pageWidth_ > 0.0f ? pageWidth_ : std::max(self.LaidOutRect().Size().x, 1.0f);
  const int count = PageCount();
  // When pages have gone, the last remaining one becomes current; listeners are not called from
  // layout.
  if (count > 0 && currentPage_ >= count) currentPage_ = count - 1;
  const float view = self.LaidOutRect().Size().x;
  // A drag or easing in progress keeps its x; otherwise a resize or page change would leave the
  // page off centre.
  const float x = dragging_ || snapping_ ? content->AnchoredPosition().x
                                         : view * 0.5f - (static_cast<float>(currentPage_) + 0.5f) * width;
  content->Drive({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {static_cast<float>(count) * width, 0.0f}, {x, 0.0f});
  int index = 0;
  for (const auto& child : content->node().Children()) {
    if (!IsPage(*child)) continue;
    RectTransform& page = *child->GetComponent<RectTransform>();
    // Only the horizontal placement is driven; vertical anchors, pivot, position and the page's
    // size stay its own.
    page.Drive({0.0f, page.AnchorMin().y}, {0.0f, page.AnchorMax().y}, {0.5f, page.Pivot().y}, page.SizeDelta(),
               {(static_cast<float>(index) + 0.5f) * width, page.AnchoredPosition().y});
    ++index;
  }
}

void PagedScrollView::Start() {
  const int count = PageCount();
  // Set without telling listeners; the layout requested below centres the page.
  currentPage_ = count > 0 ? std::clamp(startPage_, 0, count - 1) : 0;
  snapping_ = false;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void PagedScrollView::Update() {
  if (!snapping_ || dragging_) return;
  snapTime_ += static_cast<float>(FrameSeconds());
  const float k = snapDuration_ > 0.0f ? std::min(snapTime_ / snapDuration_, 1.0f) : 1.0f;
  // Cubic ease-out, fast at first: halfway through the time, 1 - 0.125 = 0.875 of the way is
  // covered.
  const float eased = 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k);
  // Worked out again each frame, so a window resized during the easing still ends on the page's
  // centre.
  const float to = PagePosition(currentPage_);
  SetContentX(snapFrom_ + (to - snapFrom_) * eased);
  if (k >= 1.0f) snapping_ = false;
}

void PagedScrollView::OnDisable() {
  ScrollView::OnDisable();
  samples_.clear();
  if (!snapping_) return;
  snapping_ = false;
  // Disabled, the view lays nothing out: the content lands on its page now (unless it is going).
  if (!IsMarkedForDestroy() && !node().IsMarkedForDestroy()) SetContentX(PagePosition(currentPage_));
}

}  // namespace engine
