# The settings screen: the sound switch with its picture, write and click,
# the pages it opens, and the store panel that replaces it and both bars.
> type nameText Alex
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> press GameManager.OnClickSettings
= "ok"
> picture soundImage
= "soundOn"
> clicks
= 3
# Switching off is silent; switching on is heard.
> press SettingsPanelScript.OnClickSound
= "ok"
> pref Sound
= 0
> picture soundImage
= "soundOff"
> clicks
= 3
> press SettingsPanelScript.OnClickSound
> pref Sound
= 1
> picture soundImage
= "soundOn"
> clicks
= 4
> press SettingsPanelScript.OnClickSound
@reopen
> get GameManager.dataNew.sound
= 0
> press GameManager.OnClickSettings
> picture soundImage
= "soundOff"
> press SettingsPanelScript.OnClickRate
= "ok"
> press SettingsPanelScript.OnClickMoreApps
= "ok"
> press SettingsPanelScript.Policy
= "ok"
> opened
= ["https://play.google.com/store/apps/details?id=org.lifesim.game","https://play.google.com/store/apps/developer?id=Lifesim+Games","https://lifesim.example.org/privacy.html"]
> press SettingsPanelScript.OnClikcStore
= "ok"
> visible iapPanel
= true
> visible settingsPanel
= false
> visible topPanel
= false
> visible bottomPanel
= false
> press GameManager.OnClickMain
!
> press SettingsPanelScript.OnClickCloseStore
= "ok"
> visible iapPanel
= false
> visible settingsPanel
= true
> visible topPanel
= true
> visible bottomPanel
= true
> get GameManager.dataNew.cash
= 5
# The sound switch is the player's, not the life's: a death and a new
# character keep it off.
> pref Sound
= 0
> call GameManager.Die 0
> pref Sound
= 0
> press GameManager.RestartLife
> wait 3
> type nameText Kim
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> pref Sound
= 0
> get GameManager.dataNew.sound
= 0
