@echo off
rem Runs the test programs of this folder against the Accuracy.exe beside
rem them and writes report.txt here. Needs no administrator rights, changes
rem no setting and writes only into this folder: report.txt and work\ (each
rem program's output, its exit code and the tests' temporary files).
setlocal EnableExtensions
cd /d "%~dp0"
if not exist work mkdir work
set "TEMP=%CD%\work"
set "TMP=%CD%\work"
set "ACCURACY_VECTORS=vectors"
echo Accuracy test kit: it takes a few minutes. Please leave the mouse and the
echo keyboard alone until it ends: the tests press keys in the calculator.
echo.
if not exist kit_report.exe (
  echo kit_report.exe is missing: unpack the whole zip into one folder first.
  goto end
)
kit_report.exe facts > report.txt
rem The window's layout is checked at the density of the primary monitor.
for /f %%d in ('kit_report.exe primary-dpi') do set "E2E_EXPECT_DPI=%%d"
set "PROGRAMS="
call :run core_tests
call :run accuracy_e2e --accuracy-exe=Accuracy.exe --broken-exe=AccuracyBrokenForm.exe --work-dir=work
call :run accuracy_monkey --accuracy-exe=Accuracy.exe --work-dir=work --monkey-seed=20261215 --monkey-steps=500
call :run fault_injection_e2e --accuracy-exe=Accuracy.exe --faults-exe=AccuracyFaults.exe --work-dir=work
call :run fault_injection_in_process_e2e
call :run handle_balance_e2e
call :run form_dpi_e2e
kit_report.exe summary work %PROGRAMS% >> report.txt
echo.
echo The report is %CD%\report.txt; its last line:
for /f "usebackq delims=" %%l in ("report.txt") do set "LAST=%%l"
echo %LAST%
:end
rem Started by a double-click, the window stays open until a key is pressed.
echo %CMDCMDLINE% | find /i "%~f0" >nul && pause
endlocal
exit /b 0

rem :run NAME [ARGUMENTS]: runs NAME.exe, at most 20 minutes, its output
rem into work\NAME.log and its exit code into work\NAME.exit.
:run
set "PROGRAMS=%PROGRAMS% %1"
echo Running %1 ...
kit_report.exe run work 20 %*
exit /b 0
