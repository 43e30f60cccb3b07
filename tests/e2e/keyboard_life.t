# A whole life from the keyboard and a controller alone, through the same path
# as the window's keys: nothing here is pressed with `press`.
# Character creation starts on the first portrait; the arrow keys walk it.
> focus
= "GameManager.OnClickChooseAvatar 1"
> key right
> focus
= "GameManager.OnClickChooseAvatar 2"
> key return
> picture avatarImageInfo
= "Profile2"
# With a portrait chosen, focus goes to what the form still lacks, the name
# field; typing goes there, and Return in it presses "Start Life".
> focus
= null
> type nameText Alex
> key backspace
> text nameText
= "Ale"
> key space
> text nameText
= "Ale "
> key backspace
> key return
> pref Name
= "Ale"
# The tutorial has the focus on its page; Return, Space and A turn the pages.
> visible tutorialPanel
= true
> focus
= "Tutorial.OnClick"
> key return
> key space
> key pad:a
> visible tutorialPanel
= false
# The main screen starts on Eat; down is Your Life, then the bottom bar's
# middle tab, and left of it the Jobs tab.
> focus
= "MainPanelScript.OnClickHunger"
> key down
> focus
= "LifePanelScript.OnClickLife"
> key down
> focus
= "GameManager.OnClickEducation"
> key left
> focus
= "GameManager.OnClickJobs"
> key return
> get GameManager.currentPanel
= "jobsPanel"
> focus
= "JobsPanelScript.OnClickJobs"
> key return
> focus
= "JobsPanelScript.OnClickJob1"
> key return
> get GameManager.dataNew.cash
= 6
> pref Cash
= 6
# Escape is back, and focus comes back to the button that opened the sub-panel.
> key escape
> visible officeJobsPanel
= false
> focus
= "JobsPanelScript.OnClickJobs"
# Tab order is reading order and wraps: back from the first button is the log's, then the last tab.
> key shift+tab
> focus
= "Log.Clear"
> key shift+tab
> focus
= "GameManager.OnClickSettings"
> key tab
> key tab
> focus
= "JobsPanelScript.OnClickJobs"
> key down
> key down
> key down
# Every tab: Education, Items, Settings, then Main.
> focus
= "GameManager.OnClickEducation"
> key return
> get GameManager.currentPanel
= "skillsPanel"
> focus
= "SkillsPanelScript.OnClickEducation"
> key return
> focus
= "SkillsPanelScript.OnClickUnlockEducationSkills 0"
> key pad:b
> visible educationPanel
= false
> key tab
> key tab
> key tab
> key tab
> key tab
> key tab
> focus
= "GameManager.OnClickItems"
> key return
> get GameManager.currentPanel
= "itemsPanel"
> focus
= "ItemsPanelScript.OnClickLodging"
# A controller's Start opens the settings screen.
> key pad:start
> get GameManager.currentPanel
= "settingsPanel"
> focus
= "SettingsPanelScript.OnClickSound"
> key right
> focus
= "SettingsPanelScript.OnClikcStore"
> key pad:a
# The coin store closes with Escape, as its back button.
> visible iapPanel
= true
> focus
= "GameManager.PurchaseCoins 100"
> key escape
> visible iapPanel
= false
> focus
= "SettingsPanelScript.OnClikcStore"
> key pad:down
> key pad:down
> key pad:down
> key pad:down
> key pad:down
> key pad:down
> key pad:down
> key pad:down
> focus
= "GameManager.OnClickSettings"
# Left stops at the first tab.
> key pad:left
> key pad:left
> key pad:left
> key pad:left
> key pad:left
> focus
= "GameManager.OnClickMain"
> key pad:a
> get GameManager.currentPanel
= "mainPanel"
# Coming up from the bottom bar, Your Life is nearest; Eat is above it.
> focus
= "LifePanelScript.OnClickLife"
> key up
> focus
= "MainPanelScript.OnClickHunger"
# Food: the first row is in focus; a burger is one down.
> key return
> key down
> focus
= "MainPanelScript.OnClickBuyFood 1"
> get GameManager.dataNew.cash
= 6
> key return
> get GameManager.dataNew.cash
= 1
> key escape
> focus
= "MainPanelScript.OnClickHunger"
# Back to office job 1, worked until the heart gives out.
> key down
> key down
> key left
> focus
= "GameManager.OnClickJobs"
> key return
# The jobs screen remembers where focus was when it was left.
> focus
= "JobsPanelScript.OnClickBank"
> key up
> key up
> key return
> focus
= "JobsPanelScript.OnClickJob1"
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> key return
> visible diePanel
= true
# No warning lies over the death panel: its first choice is in focus at
# once; down is the video.
> focus
= "GameManager.RestartLife"
> key down
> focus
= "GameManager.WatchVide"
> key up
> key return
> wait 3
> visible playerInfoPanel
= true
> get GameManager.dataNew.cash
= 5
# A new life starts again on the first portrait.
> focus
= "GameManager.OnClickChooseAvatar 1"
