#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Signal.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// A horizontal scroll view of pages, one centred at a time (the roster of characters). The pages
// are the active children of the content that have a RectTransform; the view lays them out in a
// row, pageWidth apart (the window's width when 0), each centred on its slot with its own size, and
// sizes the content to fit them.
//
// A drag moves the pages with the finger (past the first or last page only a third as far). On
// release it eases to a page in snapDuration seconds: one page on from where the drag began when the
// finger was moving faster than swipeVelocity (canvas units per second) over its last tenth of a
// second, else the page nearest the centre. Page-changed listeners hear the new page as soon as it is
// chosen.
class PagedScrollView : public ScrollView {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    ScrollView::Describe(t);
    t.Field("pageWidth", &PagedScrollView::pageWidth_)
        .Field("startPage", &PagedScrollView::startPage_)
        .Field("swipeVelocity", &PagedScrollView::swipeVelocity_)
        .Field("snapDuration", &PagedScrollView::snapDuration_);
  }

  PagedScrollView();

  /// The distance between page centres in canvas units (the window's width when set to 0 or less).
  float PageWidth() const;
  void SetPageWidth(float width);
  float SwipeVelocity() const { return swipeVelocity_; }
  void SetSwipeVelocity(float velocity) { swipeVelocity_ = velocity; }
  float SnapDuration() const { return snapDuration_; }
  void SetSnapDuration(float seconds) { snapDuration_ = seconds; }
  void SetStartPage(int page) { startPage_ = page; }

  int PageCount() const;
  int CurrentPage() const { return currentPage_; }
  /// Goes to a page, easing there or at once. A page out of range is logged and the nearest taken.
  void GoToPage(int page, bool animated = true);
  /// Easing towards the current page.
  bool IsSnapping() const { return snapping_; }
  /// The content's x when a page is centred.
  float PagePosition(int page) const;

  [[nodiscard]] ScopedConnection AddPageChangedListener(std::function<void(int)> listener) {
    return onPageChanged_.Connect(std::move(listener));
  }
  Signal<int>& OnPageChanged() { return onPageChanged_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void LayOutChildren(RectTransform& self) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetCurrent(int page);
  void SetContentX(float x);

  float pageWidth_ = 0.0f;
  int startPage_ = 0;
  float swipeVelocity_ = 500.0f;
  float snapDuration_ = 0.25f;

  int currentPage_ = 0;
  int dragStartPage_ = 0;
  bool snapping_ = false;
  float snapFrom_ = 0.0f;
  float snapTime_ = 0.0f;
  std::deque<std::pair<double, float>> samples_;  // (unscaled time, content x) of the drag
  Signal<int> onPageChanged_;
};

}  // namespace engine
