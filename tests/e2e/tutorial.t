# The tutorial after character creation: page 0 first, one page per tap,
# closed by the last; a new life shows it again from page 0.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> visible tutorialPanel
= true
> children tutorialPanel
= 3
> visible tutorialPage0
= true
> shown tutorialPage1
= false
> press GameManager.OnClickJobs
!
> clicks
= 2
> press Tutorial.OnClick
= "ok"
> shown tutorialPage0
= false
> visible tutorialPage1
= true
> get Tutorial.counter
= 1
> press Tutorial.OnClick
> visible tutorialPage2
= true
> press Tutorial.OnClick
= "ok"
> visible tutorialPanel
= false
> shown tutorialPage2
= false
> clicks
= 2
> press Tutorial.OnClick
!
> press GameManager.OnClickJobs
= "ok"
# Death and a new life: the tutorial starts again at page 0.
> call GameManager.Die 0
> press GameManager.RestartLife
> wait 3
> type nameText Sam
> press GameManager.OnClickChooseAvatar 2
> press GameManager.OnClickProceed
> visible tutorialPage0
= true
> shown tutorialPage2
= false
> get Tutorial.counter
= 0
> get Tutorial.childCount
= 3
