# A first run resets the record and shows character creation with only the
# first lodging and transport ticked; a named character then plays job 1.
> get GameManager.dataNew.cash
= 5
> visible playerInfoPanel
= true
> visible mainPanel
= false
> visible topPanel
= false
> icon lodgingContent 0
= "tick"
> icon lodgingContent 1
= "cross"
> icon transportContent 0
= "tick"
> icon transportContent 1
= "cross"
> icon weaponContent 0
= "cross"
> pref Sound
= 1
> log
~ "Start career"
# A portrait clicked while the name is empty gives the name field the
# focus, so that what is typed goes there.
> press GameManager.OnClickChooseAvatar 1
= "ok"
> focus
= null
> key space
> text nameText
= " "
> type nameText Alex
= "ok"
# With a name, the clicked portrait keeps the focus.
> press GameManager.OnClickChooseAvatar 2
= "ok"
> focus
= "GameManager.OnClickChooseAvatar 2"
> press GameManager.OnClickProceed
= "ok"
> press GameManager.OnClickJobs
!
> get GameManager.currentPanel
= "mainPanel"
@reopen
> visible mainPanel
= true
> visible topPanel
= true
> visible bottomPanel
= true
> get GameManager.dataNew.player.name
= "Alex"
> pref Name
= "Alex"
> press GameManager.OnClickJobs
= "ok"
> get GameManager.currentPanel
= "jobsPanel"
> press NoSuch.Handler
!
> frobnicate
!
> get GameManager.dataNew.lodging[99]
!
> get GameManager.dataNew.lodging[0]
= 1
> rows lodgingContent
= 6
> rowtext transportContent 1
= "Shoes"
